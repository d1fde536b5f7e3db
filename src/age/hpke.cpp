/*
 * Derives a key and nonce from a KEM's shared secret and uses them for one sealed message, and
 * provides the P-256 KEM that can supply such a secret. seal and open build a Context, which runs
 * keySchedule and wipes its results when it goes out of scope. Hash inputs pass through
 * labeledExtract and labeledExpand, which prefix a version, a suite id and a label to keep uses
 * apart. Both sides must feed in identical bytes in the same order, or they derive different keys
 * and the tag check fails.
 */
#include "age/hpke.h"

#include "age/gcrypt_primitives.h"
#include "crypto/secret_bytes.h"

#include <cstring>
#include <string>

namespace age::hpke {

namespace {

constexpr std::string_view kVersion = "HPKE-v1";
constexpr uint16_t kKdfHkdfSha256 = 0x0001;
constexpr uint16_t kAeadChaChaPoly = 0x0003;

// High byte first, as HPKE encodes integers: 0x0010 becomes the bytes 00 10.
std::string twoBytes(uint16_t value) {
    return {char(value >> 8), char(value & 0xff)};
}

// The KEM's own derivation is labelled with this 5-byte id, the key schedule with the 10-byte one
// from hpkeSuite; swapping them changes each derived value.
std::string kemSuite(uint16_t kemId) {
    return "KEM" + twoBytes(kemId);
}

std::string hpkeSuite(uint16_t kemId) {
    return "HPKE" + twoBytes(kemId) + twoBytes(kKdfHkdfSha256) + twoBytes(kAeadChaChaPoly);
}

std::string_view view(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

void hmac(std::string_view key, std::string_view data, uint8_t out[32]) {
    hmacSha256(reinterpret_cast<const uint8_t*>(key.data()), key.size(),
               reinterpret_cast<const uint8_t*>(data.data()), data.size(), out);
}

// The key and nonce, used once and wiped.
struct Context {
    uint8_t key[kKeySize];
    uint8_t nonce[kNonceSize];
    Context(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info) {
        keySchedule(kemId, shared, info, key, nonce);
    }
    ~Context() {
        wipe(key, sizeof key);
        wipe(nonce, sizeof nonce);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// ExtractAndExpand of section 4.1, for the DH of one encapsulation.
void extractAndExpand(const uint8_t dh[p256::kScalarSize], const uint8_t enc[p256::kPointSize],
                      const uint8_t pkR[p256::kPointSize], uint8_t shared[kSharedSize]) {
    // The suite id is fixed to P-256 here, independent of the kemId that a later seal or open is
    // given.
    const std::string suite = kemSuite(kDhkemP256);
    uint8_t prk[32];
    labeledExtract(suite, {}, "eae_prk", view(dh, p256::kScalarSize), prk);
    // Both public values go into the context, so the shared secret is bound to this encapsulation
    // and this recipient and not just to the DH result. enc comes first on both sides.
    const std::string context =
        std::string(view(enc, p256::kPointSize)) + std::string(view(pkR, p256::kPointSize));
    labeledExpand(suite, prk, "shared_secret", context, shared, kSharedSize);
    wipe(prk, sizeof prk);
}

} // namespace

void labeledExtract(std::string_view suiteId, std::string_view salt, std::string_view label,
                    std::string_view ikm, uint8_t out[32]) {
    // ikm is a KEM's secret: it grows only in wiped memory.
    SecretBytes labelled(kVersion);
    labelled.append(suiteId);
    labelled.append(label);
    labelled.append(ikm);
    hmac(salt, labelled.view(), out);
}

void labeledExpand(std::string_view suiteId, const uint8_t prk[32], std::string_view label,
                   std::string_view info, uint8_t* out, size_t size) {
    // One HMAC block is all any caller needs: T(1) = HMAC(prk, info || 0x01).
    std::string labelled = twoBytes(uint16_t(size)) + std::string(kVersion) + std::string(suiteId) +
                           std::string(label) + std::string(info);
    labelled.push_back('\x01');
    uint8_t block[32];
    hmac(view(prk, 32), labelled, block);
    // The single block has 32 bytes, so size must not exceed that.
    memcpy(out, block, size);
    wipe(block, sizeof block);
}

void keySchedule(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
                 uint8_t key[kKeySize], uint8_t nonce[kNonceSize]) {
    const std::string suite = hpkeSuite(kemId);
    uint8_t pskIdHash[32];
    uint8_t infoHash[32];
    // Base mode has no pre-shared key, but its empty id is still hashed and takes its place in the
    // context.
    labeledExtract(suite, {}, "psk_id_hash", {}, pskIdHash);
    labeledExtract(suite, {}, "info_hash", info, infoHash);
    // The leading zero byte is the number of base mode. It is built with a count because a "\0"
    // literal would convert to an empty string. The context has 1 + 32 + 32 = 65 bytes.
    const std::string context =
        std::string(1, '\0') + std::string(view(pskIdHash, 32)) + std::string(view(infoHash, 32));
    uint8_t secret[32];
    // The shared secret goes in as the salt; the key material is the absent pre-shared key, hence
    // empty.
    labeledExtract(suite, view(shared, kSharedSize), "secret", {}, secret);
    labeledExpand(suite, secret, "key", context, key, kKeySize);
    labeledExpand(suite, secret, "base_nonce", context, nonce, kNonceSize);
    wipe(secret, sizeof secret);
}

// Key and nonce depend only on kemId, shared and info, so a second message with the same three
// would repeat the nonce under the same key. Each message needs a fresh shared secret.
void seal(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
          const uint8_t* plain, size_t size, uint8_t* out, std::string_view aad) {
    Context context(kemId, shared, info);
    ChaChaPoly(context.key).seal(context.nonce, plain, size, out, aad);
}

bool open(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
          const uint8_t* in, size_t size, uint8_t* out, std::string_view aad) {
    Context context(kemId, shared, info);
    return ChaChaPoly(context.key).open(context.nonce, in, size, out, aad);
}

bool dhkemP256Encap(const uint8_t pkR[p256::kPointSize], const uint8_t skE[p256::kScalarSize],
                    uint8_t enc[p256::kPointSize], uint8_t shared[kSharedSize]) {
    uint8_t dh[p256::kScalarSize];
    // With a null point, multiply gives the public key of skE, which is sent as enc. When this
    // returns false, shared has not been written and enc must not be used.
    if (!p256::multiply(skE, nullptr, enc) || !p256::sharedX(skE, pkR, dh)) {
        return false;
    }
    extractAndExpand(dh, enc, pkR, shared);
    wipe(dh, sizeof dh);
    return true;
}

bool dhkemP256Decap(const uint8_t enc[p256::kPointSize], const uint8_t skR[p256::kScalarSize],
                    uint8_t shared[kSharedSize]) {
    uint8_t dh[p256::kScalarSize];
    uint8_t pkR[p256::kPointSize];
    // The recipient's public key is computed again from skR, as the context needs it and the
    // caller passes only the secret.
    if (!p256::sharedX(skR, enc, dh) || !p256::multiply(skR, nullptr, pkR)) {
        return false;
    }
    extractAndExpand(dh, enc, pkR, shared);
    wipe(dh, sizeof dh);
    return true;
}

} // namespace age::hpke
