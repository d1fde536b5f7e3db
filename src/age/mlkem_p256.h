// The MLKEM768-P256 hybrid KEM (HPKE KEM 0x0050) of the hybrid tagged
// recipients: ML-KEM-768 and a P-256 ECDH side by side, their secrets
// joined by SHA3-256. Encapsulation only: the identities live in hardware.
#pragma once

#include "age/p256.h"
#include "crypto/mlkem768.h"

#include <cstddef>
#include <cstdint>

namespace age::mlkemp256 {

inline constexpr size_t kPublicKeySize = mlkem768::kEncapsKeySize + p256::kPointSize; // 1,249
inline constexpr size_t kEncSize = mlkem768::kCiphertextSize + p256::kPointSize;      // 1,153
inline constexpr size_t kSharedSize = 32;

// false when the ML-KEM key fails its modulus check or the point is not on
// the curve.
bool publicKeyValid(const uint8_t pk[kPublicKeySize]);

// From explicit randomness: m for ML-KEM, then the ephemeral P-256 scalar
// (which must be one); and from the random source. false when pk is not
// valid.
bool encapsulateDerand(const uint8_t pk[kPublicKeySize], const uint8_t m[mlkem768::kSeedSize],
                       const uint8_t ephemeral[p256::kScalarSize], uint8_t shared[kSharedSize],
                       uint8_t enc[kEncSize]);
bool encapsulate(const uint8_t pk[kPublicKeySize], uint8_t shared[kSharedSize],
                 uint8_t enc[kEncSize]);

// SHA3-256(ss_PQ || ss_T || ct_T || ek_T || "MLKEM768-P256"), for both sides.
void combine(const uint8_t ssPq[32], const uint8_t ssT[32], const uint8_t ctT[p256::kPointSize],
             const uint8_t ekT[p256::kPointSize], uint8_t shared[kSharedSize]);

} // namespace age::mlkemp256
