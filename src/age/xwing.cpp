/*
 * Derives an ML-KEM and an X25519 key pair from one 32-byte seed, and makes or recovers a shared
 * secret that depends on both. publicKey and decapsulate expand the seed afresh, so the seed is
 * all an identity has to keep. encapsulate draws the randomness and leaves the work to
 * encapsulateDerand. That function and decapsulate both end in combine, and they agree only if the
 * same four values reach it. In public keys and ciphertexts alike the ML-KEM part comes first.
 */
#include "age/xwing.h"

#include "age/gcrypt_primitives.h"
#include "age/x25519.h"
#include "crypto/keccak.h"
#include "crypto/mlkem768.h"
#include "crypto/secret_bytes.h"

#include <cstring>

namespace age::xwing {

namespace {

constexpr size_t kMlkemPublic = mlkem768::kEncapsKeySize;
constexpr size_t kMlkemCiphertext = mlkem768::kCiphertextSize;
// 1184 + 32 = 1216 and 1088 + 32 = 1120: the offsets used below stay within the sizes the header
// promises to callers.
static_assert(kPublicKeySize == kMlkemPublic + kX25519Size);
static_assert(kEncSize == kMlkemCiphertext + kX25519Size);

// The six bytes \.//^\ that end the combiner's input.
constexpr uint8_t kLabel[6] = {0x5c, 0x2e, 0x2f, 0x2f, 0x5e, 0x5c};

// The seed's expansion: ML-KEM's d and z, then the X25519 secret.
struct Expanded {
    uint8_t bytes[96];
    explicit Expanded(const uint8_t seed[kSeedSize]) {
        keccak::shake256(seed, kSeedSize, nullptr, 0, bytes, sizeof bytes);
    }
    ~Expanded() { wipe(bytes, sizeof bytes); }
    Expanded(const Expanded&) = delete;
    Expanded& operator=(const Expanded&) = delete;
    const uint8_t* d() const { return bytes; }
    const uint8_t* z() const { return bytes + 32; }
    const uint8_t* x25519() const { return bytes + 64; }
};

// SHA3-256(ss_M || ss_X || ct_X || pk_X || label).
void combine(const uint8_t ssM[32], const uint8_t ssX[32], const uint8_t ctX[32],
             const uint8_t pkX[32], uint8_t shared[kSharedSize]) {
    // 4 * 32 + 6 = 134 bytes. The parts have fixed lengths, so they need no separators, but their
    // order must be the same on both sides.
    uint8_t input[4 * 32 + sizeof kLabel];
    std::memcpy(input, ssM, 32);
    std::memcpy(input + 32, ssX, 32);
    std::memcpy(input + 64, ctX, 32);
    std::memcpy(input + 96, pkX, 32);
    std::memcpy(input + 128, kLabel, sizeof kLabel);
    keccak::sha3_256(input, sizeof input, shared);
    wipe(input, sizeof input);
}

} // namespace

void publicKey(const uint8_t seed[kSeedSize], uint8_t pk[kPublicKeySize]) {
    const Expanded expanded(seed);
    SecretBytes dk;
    mlkem768::keyGen(expanded.d(), expanded.z(), pk, dk);
    x25519Base(expanded.x25519(), pk + kMlkemPublic);
}

bool publicKeyValid(const uint8_t pk[kPublicKeySize]) {
    // A point of low order gives all zeros for every scalar.
    static constexpr uint8_t kAnyScalar[kX25519Size] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t out[kX25519Size];
    // X25519 clamps the scalar to a multiple of 8, so the choice of scalar does not matter; out is
    // dropped and just the verdict is used.
    return mlkem768::encapsKeyValid(pk) && x25519(kAnyScalar, pk + kMlkemPublic, out);
}

bool encapsulateDerand(const uint8_t pk[kPublicKeySize], const uint8_t eseed[64],
                       uint8_t shared[kSharedSize], uint8_t enc[kEncSize]) {
    // A refused key leaves shared and enc untouched.
    if (!publicKeyValid(pk)) {
        return false;
    }
    const uint8_t* pkX = pk + kMlkemPublic;
    uint8_t* ctX = enc + kMlkemCiphertext;
    uint8_t ssM[32], ssX[32];
    mlkem768::encaps(pk, eseed, ssM, enc);
    x25519Base(eseed + 32, ctX);
    const bool ok = x25519(eseed + 32, pkX, ssX);
    combine(ssM, ssX, ctX, pkX, shared);
    wipe(ssM, sizeof ssM);
    wipe(ssX, sizeof ssX);
    return ok;
}

bool encapsulate(const uint8_t pk[kPublicKeySize], uint8_t shared[kSharedSize],
                 uint8_t enc[kEncSize]) {
    uint8_t eseed[64];
    randomBytes(eseed, sizeof eseed);
    const bool ok = encapsulateDerand(pk, eseed, shared, enc);
    wipe(eseed, sizeof eseed);
    return ok;
}

bool decapsulate(const uint8_t seed[kSeedSize], const uint8_t enc[kEncSize],
                 uint8_t shared[kSharedSize]) {
    const Expanded expanded(seed);
    uint8_t pk[kPublicKeySize];
    SecretBytes dk;
    mlkem768::keyGen(expanded.d(), expanded.z(), pk, dk);
    // The combiner also hashes the recipient's X25519 public key, which enc does not carry, so it
    // is computed again from the seed.
    const uint8_t* pkX = pk + kMlkemPublic;
    x25519Base(expanded.x25519(), pk + kMlkemPublic);

    const uint8_t* ctX = enc + kMlkemCiphertext;
    uint8_t ssM[32], ssX[32];
    // ML-KEM answers an altered ciphertext with a different secret, not an error, so true does not
    // prove that enc was genuine. When decaps fails, ssX is left unset, hence combine runs only on
    // ok.
    const bool ok = mlkem768::decaps(dk, enc, ssM) && x25519(expanded.x25519(), ctX, ssX);
    if (ok) {
        combine(ssM, ssX, ctX, pkX, shared);
    }
    wipe(ssM, sizeof ssM);
    wipe(ssX, sizeof ssX);
    return ok;
}

} // namespace age::xwing
