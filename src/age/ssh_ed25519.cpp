/*
 * Wraps and unwraps a file key for ssh-ed25519 keys by X25519 on the key's Montgomery form. Both
 * sides reach the same shared secret: wrap multiplies u_ by an ephemeral scalar and then by a
 * tweak derived from the key's wire form, while unwrap multiplies the stanza's share by the secret
 * scalar and then by the same tweak. wrapKey turns that secret into the key that seals the file
 * key. ed25519ToX25519 supplies the Montgomery coordinate and refuses points that would give no
 * usable secret.
 */
#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"
#include "age/x25519.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstring>

namespace age {

namespace {

constexpr std::string_view kType = "ssh-ed25519";
constexpr std::string_view kLabel = "age-encryption.org/v1/ssh-ed25519";
// The nonce can stay fixed because each wrapping key comes from a new ephemeral scalar and seals
// one body.
constexpr uint8_t kZeroNonce[kNonceSize] = {};

// Public values only: the curve's arithmetic on a key's coordinates.
gcry_mpi_t fromLittleEndian(const uint8_t bytes[32]) {
    // The USG format of libgcrypt is big-endian, while curve coordinates are stored little-endian.
    uint8_t be[32];
    std::reverse_copy(bytes, bytes + 32, be);
    gcry_mpi_t value = nullptr;
    gcry_mpi_scan(&value, GCRYMPI_FMT_USG, be, sizeof be, nullptr);
    return value;
}

void toLittleEndian(gcry_mpi_t value, uint8_t out[32]) {
    uint8_t be[32];
    size_t written = 0;
    gcry_mpi_print(GCRYMPI_FMT_USG, be, sizeof be, &written, value);
    // gcry_mpi_print leaves out leading zero bytes, so written may be below 32, and the high end
    // of out must be zeroed first. The value 9 prints as one byte and becomes 9 followed by 31
    // zeros.
    memset(out, 0, 32);
    for (size_t i = 0; i < written; ++i) {
        out[i] = be[written - 1 - i];
    }
}

gcry_mpi_t number(const char* hex) {
    gcry_mpi_t value = nullptr;
    gcry_mpi_scan(&value, GCRYMPI_FMT_HEX, hex, 0, nullptr);
    return value;
}

// Whether y is the coordinate of a point of edwards25519: x^2 = (y^2 - 1) /
// (d y^2 + 1) must be zero or a square, by Euler's criterion.
bool onCurve(gcry_mpi_t y, gcry_mpi_t p) {
    gcry_mpi_t d = number("52036CEE2B6FFE738CC740797779E89800700A4D4141D8AB75EB4DCA135978A3");
    gcry_mpi_t one = gcry_mpi_set_ui(nullptr, 1);
    gcry_mpi_t y2 = gcry_mpi_new(256);
    gcry_mpi_t num = gcry_mpi_new(256);
    gcry_mpi_t den = gcry_mpi_new(256);
    gcry_mpi_t exp = gcry_mpi_new(256);
    gcry_mpi_mulm(y2, y, y, p);
    gcry_mpi_subm(num, y2, one, p);
    gcry_mpi_mulm(den, d, y2, p);
    gcry_mpi_addm(den, den, one, p);
    bool ok = gcry_mpi_invm(den, den, p) != 0;
    gcry_mpi_mulm(num, num, den, p);
    // The exponent is (p - 1) / 2, and den is reused for the power: 1 for a nonzero square, p - 1
    // for a non-square. Zero powers to 0, so num is tested for it separately; y = 1 is such a
    // case, with x = 0.
    gcry_mpi_sub_ui(exp, p, 1);
    gcry_mpi_rshift(exp, exp, 1);
    gcry_mpi_powm(den, num, exp, p);
    ok = ok && (gcry_mpi_cmp_ui(num, 0) == 0 || gcry_mpi_cmp_ui(den, 1) == 0);
    for (gcry_mpi_t v : {d, one, y2, num, den, exp}) {
        gcry_mpi_release(v);
    }
    return ok;
}

// The wire form is the salt and there is no input key material, so anyone with the public key
// derives the same tweak.
void tweakOf(std::string_view wire, uint8_t tweak[32]) {
    hkdfSha256(nullptr, 0, reinterpret_cast<const uint8_t*>(wire.data()), wire.size(), kLabel,
               tweak);
}

// The salt is share, then u. Both sides must use this order and the same u, or the keys differ and
// the body does not open.
void wrapKey(const uint8_t shared[32], const uint8_t share[32], const uint8_t u[32], Key key) {
    uint8_t salt[64];
    memcpy(salt, share, 32);
    memcpy(salt + 32, u, 32);
    hkdfSha256(shared, 32, salt, sizeof salt, kLabel, key);
}

} // namespace

std::string sshTag(std::string_view wire) {
    Sha256 hash;
    hash.update(reinterpret_cast<const uint8_t*>(wire.data()), wire.size());
    uint8_t digest[32];
    hash.final(digest);
    // Four digest bytes make a tag of six characters, short enough for two keys to share one.
    return base64Encode(std::string_view(reinterpret_cast<char*>(digest), 4), false);
}

std::string sshKeyText(std::string_view wire) {
    // The first string in the wire form is the key type, which the text form repeats before the
    // base64 of the whole.
    WireReader reader(wire);
    return std::string(reader.string()) + " " + base64Encode(wire, true);
}

bool ed25519ToX25519(const uint8_t edwards[32], uint8_t montgomery[32]) {
    initCrypto();
    uint8_t bytes[32];
    memcpy(bytes, edwards, 32);
    bytes[31] &= 0x7F; // the sign of x, which u does not need
    gcry_mpi_t p = number("7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFED");
    gcry_mpi_t y = fromLittleEndian(bytes);
    // An encoding of p or more is reduced, not refused: p + 3 counts as 3.
    gcry_mpi_mod(y, y, p);
    gcry_mpi_t one = gcry_mpi_set_ui(nullptr, 1);
    gcry_mpi_t num = gcry_mpi_new(256);
    gcry_mpi_t den = gcry_mpi_new(256);
    // The map is u = (1 + y) / (1 - y). The Ed25519 base point has y = 4/5, which gives (9/5) /
    // (1/5) = 9, the X25519 base point. y = 1 makes den zero, which has no inverse, and is
    // refused.
    gcry_mpi_addm(num, one, y, p);
    gcry_mpi_subm(den, one, y, p);
    bool ok = onCurve(y, p) && gcry_mpi_invm(den, den, p) != 0;
    gcry_mpi_mulm(num, num, den, p);
    // montgomery is written even when ok is false, so a caller must go by the return value.
    toLittleEndian(num, montgomery);
    for (gcry_mpi_t v : {p, y, one, num, den}) {
        gcry_mpi_release(v);
    }
    // A point of low order gives every scalar the same zero secret.
    const uint8_t probe[32] = {9};
    uint8_t out[32];
    // Clamping makes every X25519 scalar a multiple of 8, and the order of a low-order point
    // divides 8, so one probe with any scalar settles it.
    return ok && x25519(probe, montgomery, out);
}

bool stanzaTagIs(const Stanza& stanza, std::string_view type, std::string_view tag) {
    return stanza.args.size() >= 2 && stanza.args[0] == type && stanza.args[1] == tag;
}

// tag_ is computed from the member because the parameter has been moved from by then; this relies
// on wire_ being declared before tag_.
SshEd25519Recipient::SshEd25519Recipient(std::string wire, const uint8_t montgomery[32])
    : wire_(std::move(wire)), tag_(sshTag(wire_)) {
    memcpy(u_.data(), montgomery, 32);
    tweakOf(wire_, tweak_.data());
}

size_t SshEd25519Recipient::wrappedSize() const {
    return formattedSize({{std::string(kType), tag_, std::string((32 * 4 + 2) / 3, 'A')},
                          std::string(kFileKeySize + kTagSize, '\0')});
}

Stanza SshEd25519Recipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    uint8_t ephemeral[32];
    uint8_t share[32];
    uint8_t first[32];
    uint8_t shared[32];
    randomBytes(ephemeral, sizeof ephemeral);
    x25519Base(ephemeral, share);
    // Parsing refused a key of low order, so neither step gives zero.
    x25519(ephemeral, u_.data(), first);
    x25519(tweak_.data(), first, shared);
    wipe(ephemeral, sizeof ephemeral);
    wipe(first, sizeof first);
    Key key;
    wrapKey(shared, share, u_.data(), key);
    wipe(shared, sizeof shared);
    uint8_t body[kFileKeySize + kTagSize];
    ChaChaPoly(key).seal(kZeroNonce, fileKey, kFileKeySize, body);
    wipe(key, sizeof key);
    Stanza stanza;
    stanza.args = {std::string(kType), tag_,
                   base64Encode(std::string_view(reinterpret_cast<char*>(share), 32), false)};
    stanza.body.assign(reinterpret_cast<char*>(body), sizeof body);
    return stanza;
}

SshEd25519Identity::SshEd25519Identity(std::string wire, const uint8_t seed[32])
    : wire_(std::move(wire)), tag_(sshTag(wire_)) {
    initCrypto();
    uint8_t digest[64];
    // Ed25519 takes its secret scalar from the first half of the seed's SHA-512; the second half
    // serves signing and is dropped. X25519 clamps the scalar just as Ed25519 does, so u_ matches
    // the converted public key.
    gcry_md_hash_buffer(GCRY_MD_SHA512, digest, seed, 32);
    scalar_ = SecretBytes(digest, 32);
    wipe(digest, sizeof digest);
    x25519Base(scalar_.bytes(), u_.data());
    tweakOf(wire_, tweak_.data());
}

StanzaTry SshEd25519Identity::unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const {
    if (stanza.args.empty() || stanza.args[0] != kType) {
        return StanzaTry::NotMine;
    }
    // The argument count and the share are checked before the tag, so a fault there is Damaged
    // even in a stanza for another key. The body's size counts only once the tag matches.
    if (stanza.args.size() != 3) {
        return StanzaTry::Damaged;
    }
    auto share = base64Decode(stanza.args[2], false);
    if (!share || share->size() != 32) {
        return StanzaTry::Damaged;
    }
    if (stanza.args[1] != tag_) {
        return StanzaTry::NotMine;
    }
    if (stanza.body.size() != kFileKeySize + kTagSize) {
        return StanzaTry::Damaged;
    }
    const auto* point = reinterpret_cast<const uint8_t*>(share->data());
    uint8_t first[32];
    uint8_t shared[32];
    // A zero result means a share of low order, which wrap does not produce, hence Damaged. If the
    // first step fails, the second is skipped.
    const bool nonZero =
        x25519(scalar_.bytes(), point, first) && x25519(tweak_.data(), first, shared);
    wipe(first, sizeof first);
    if (!nonZero) {
        wipe(shared, sizeof shared);
        return StanzaTry::Damaged;
    }
    Key key;
    wrapKey(shared, point, u_.data(), key);
    wipe(shared, sizeof shared);
    const bool opened = ChaChaPoly(key).open(
        kZeroNonce, reinterpret_cast<const uint8_t*>(stanza.body.data()), kFileKeySize, fileKey);
    wipe(key, sizeof key);
    // Another key can have the same short tag, so a body that does not open is NotMine, and the
    // search goes on.
    return opened ? StanzaTry::Opened : StanzaTry::NotMine;
}

} // namespace age
