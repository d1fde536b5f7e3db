/*
 * Reads and writes post-quantum recipients and identities as text, and wraps or unwraps a file key
 * with them. wrap encapsulates to the public key, seals the file key under the shared secret and
 * puts the encapsulation beside the type in the stanza's arguments; unwrap retraces that path from
 * the seed. An identity stores just its seed, so recipient() derives the public key anew on each
 * call. Stack copies of seeds and shared secrets are wiped after use.
 */
#include "age/pq_keys.h"

#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/hpke.h"
#include "age/key_text.h"

#include <cstring>

namespace age {

namespace {

constexpr std::string_view kRecipientHrp = "age1pq";
constexpr std::string_view kIdentityHrp = "age-secret-key-pq-";
constexpr std::string_view kType = "mlkem768x25519";
constexpr std::string_view kInfo = "age-encryption.org/mlkem768x25519";
constexpr size_t kBodySize = kFileKeySize + kTagSize;

std::string_view chars(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// The enc of a well-formed stanza of this type.
std::optional<std::string> encOf(const Stanza& stanza) {
    // The type itself is args[0], so a well-formed stanza has exactly one argument after it.
    if (stanza.args.size() != 2 || stanza.body.size() != kBodySize) {
        return std::nullopt;
    }
    auto enc = base64Decode(stanza.args[1], false);
    if (!enc || enc->size() != xwing::kEncSize) {
        return std::nullopt;
    }
    return enc;
}

} // namespace

std::optional<PqRecipient> PqRecipient::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    const auto bytes = keyBytes(text, kRecipientHrp, xwing::kPublicKeySize, why);
    if (!bytes) {
        return refusedKey<std::optional<PqRecipient>>(error, why);
    }
    // A recipient is taken in lower case only, an identity in upper case only. The case is looked
    // at after decoding, so text with both faults reports the decoding error.
    if (hasUpper(text)) {
        return refusedKey<std::optional<PqRecipient>>(error, KeyError::WrongCase);
    }
    PqRecipient recipient;
    memcpy(recipient.publicKey_.data(), bytes->data(), xwing::kPublicKeySize);
    if (!xwing::publicKeyValid(recipient.publicKey_.data())) {
        return refusedKey<std::optional<PqRecipient>>(error, KeyError::BadKey);
    }
    return recipient;
}

std::string PqRecipient::text() const {
    return keyText(kRecipientHrp, chars(publicKey_.data(), publicKey_.size()), false);
}

size_t PqRecipient::wrappedSize() const {
    // Only lengths matter here, so filler does and no key work is done. Unpadded base64 of n bytes
    // takes 4n/3 characters rounded up, which is (4n + 2) / 3 in integers: an X-Wing enc of 1,120
    // bytes gives 4482 / 3 = 1494.
    return formattedSize({{std::string(kType), std::string((xwing::kEncSize * 4 + 2) / 3, 'A')},
                          std::string(kBodySize, '\0')});
}

Stanza PqRecipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    uint8_t shared[xwing::kSharedSize];
    uint8_t enc[xwing::kEncSize];
    // A parsed key always encapsulates.
    xwing::encapsulate(publicKey_.data(), shared, enc);
    uint8_t body[kBodySize];
    hpke::seal(hpke::kXWing, shared, kInfo, fileKey, kFileKeySize, body);
    wipe(shared, sizeof shared);
    Stanza stanza;
    stanza.args = {std::string(kType), base64Encode(chars(enc, sizeof enc), false)};
    stanza.body.assign(chars(body, sizeof body));
    return stanza;
}

PqIdentity PqIdentity::generate() {
    uint8_t seed[xwing::kSeedSize];
    randomBytes(seed, sizeof seed);
    PqIdentity identity(seed);
    wipe(seed, sizeof seed);
    return identity;
}

std::optional<PqIdentity> PqIdentity::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    auto bytes = keyBytes(text, kIdentityHrp, xwing::kSeedSize, why);
    if (!bytes) {
        return refusedKey<std::optional<PqIdentity>>(error, why);
    }
    std::optional<PqIdentity> identity;
    // A wrong case leaves identity empty instead of returning at once, so that the decoded seed is
    // wiped on both paths.
    if (!hasLower(text)) {
        identity = PqIdentity(reinterpret_cast<const uint8_t*>(bytes->data()));
    }
    wipe(bytes->data(), bytes->size());
    if (!identity) {
        return refusedKey<std::optional<PqIdentity>>(error, KeyError::WrongCase);
    }
    return identity;
}

PqRecipient PqIdentity::recipient() const {
    PqRecipient recipient;
    xwing::publicKey(seed_.bytes(), recipient.publicKey_.data());
    return recipient;
}

std::string PqIdentity::text() const {
    return keyText(kIdentityHrp, seed_.view(), true);
}

StanzaTry PqIdentity::unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const {
    if (stanza.args[0] != kType) {
        return StanzaTry::NotMine;
    }
    // From here on the type matches, so a bad shape is Damaged, on which unwrapFileKey gives up
    // the whole header; NotMine would let it go on.
    const auto enc = encOf(stanza);
    if (!enc) {
        return StanzaTry::Damaged;
    }
    uint8_t shared[xwing::kSharedSize];
    // An all-zero X25519 secret is a share that no writer makes.
    if (!xwing::decapsulate(seed_.bytes(), reinterpret_cast<const uint8_t*>(enc->data()), shared)) {
        wipe(shared, sizeof shared);
        return StanzaTry::Damaged;
    }
    // The stanza has no tag to name its key, so one meant for another recipient is recognised only
    // by a body that does not open. That is why a failure here is NotMine and not Damaged.
    const bool opened =
        hpke::open(hpke::kXWing, shared, kInfo,
                   reinterpret_cast<const uint8_t*>(stanza.body.data()), kFileKeySize, fileKey);
    wipe(shared, sizeof shared);
    return opened ? StanzaTry::Opened : StanzaTry::NotMine;
}

// The last line is the secret key itself, so the returned text needs the same care as the
// identity. created goes in unchanged.
std::string identityFileText(const PqIdentity& identity, std::string_view created) {
    return "# created: " + std::string(created) + "\n# public key: " + identity.recipient().text() +
           "\n" + identity.text() + "\n";
}

} // namespace age
