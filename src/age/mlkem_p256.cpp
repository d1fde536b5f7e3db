/*
 * Encapsulates to a hybrid public key, which is an ML-KEM-768 key followed by an uncompressed
 * P-256 point. encapsulate draws the randomness and leaves the work to encapsulateDerand, which
 * runs both key agreements and has combine hash their secrets into one. The ciphertext has the
 * same layout: the ML-KEM part, then the ephemeral point.
 */
#include "age/mlkem_p256.h"

#include "age/gcrypt_primitives.h"
#include "crypto/keccak.h"

#include <cstring>
#include <string_view>

namespace age::mlkemp256 {

namespace {

constexpr std::string_view kLabel = "MLKEM768-P256";
constexpr size_t kEk = mlkem768::kEncapsKeySize;
constexpr size_t kCt = mlkem768::kCiphertextSize;

} // namespace

bool publicKeyValid(const uint8_t pk[kPublicKeySize]) {
    return mlkem768::encapsKeyValid(pk) && p256::valid(pk + kEk);
}

void combine(const uint8_t ssPq[32], const uint8_t ssT[32], const uint8_t ctT[p256::kPointSize],
             const uint8_t ekT[p256::kPointSize], uint8_t shared[kSharedSize]) {
    // 64 bytes of secrets, 130 of points and 13 of label: 207, filled exactly by the copies below.
    uint8_t input[2 * 32 + 2 * p256::kPointSize + kLabel.size()];
    uint8_t* at = input;
    for (const auto& [bytes, size] :
         {std::pair{ssPq, size_t{32}}, std::pair{ssT, size_t{32}}, std::pair{ctT, p256::kPointSize},
          std::pair{ekT, p256::kPointSize}}) {
        memcpy(at, bytes, size);
        at += size;
    }
    memcpy(at, kLabel.data(), kLabel.size());
    keccak::sha3_256(input, sizeof input, shared);
    wipe(input, sizeof input);
}

bool encapsulateDerand(const uint8_t pk[kPublicKeySize], const uint8_t m[mlkem768::kSeedSize],
                       const uint8_t ephemeral[p256::kScalarSize], uint8_t shared[kSharedSize],
                       uint8_t enc[kEncSize]) {
    // Checked before encaps writes anything, so a bad point leaves enc untouched.
    if (!p256::valid(pk + kEk)) {
        return false;
    }
    uint8_t ssPq[32];
    uint8_t ssT[32];
    // Each step runs only if the one before succeeded; a late failure can leave enc partly
    // written, but never shared. The null point selects the base point.
    const bool ok = mlkem768::encaps(pk, m, ssPq, enc) &&
                    p256::multiply(ephemeral, nullptr, enc + kCt) &&
                    p256::sharedX(ephemeral, pk + kEk, ssT);
    if (ok) {
        combine(ssPq, ssT, enc + kCt, pk + kEk, shared);
    }
    // Wiped on failure too, as ssPq may be filled when a later step fails.
    wipe(ssPq, sizeof ssPq);
    wipe(ssT, sizeof ssT);
    return ok;
}

bool encapsulate(const uint8_t pk[kPublicKeySize], uint8_t shared[kSharedSize],
                 uint8_t enc[kEncSize]) {
    uint8_t m[mlkem768::kSeedSize];
    uint8_t ephemeral[p256::kScalarSize];
    randomBytes(m, sizeof m);
    p256::randomScalar(ephemeral);
    const bool ok = encapsulateDerand(pk, m, ephemeral, shared, enc);
    wipe(m, sizeof m);
    wipe(ephemeral, sizeof ephemeral);
    return ok;
}

} // namespace age::mlkemp256
