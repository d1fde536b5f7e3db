// The MLKEM768-X25519 KEM (X-Wing) behind the age format's post-quantum
// keys: ML-KEM-768 and X25519 side by side, their secrets joined by SHA3-256
// so that the result stands as long as either half does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace age::xwing {

inline constexpr size_t kSeedSize = 32, kPublicKeySize = 1216, kEncSize = 1120, kSharedSize = 32;

// The public key of a 32-byte identity seed: ek_M || pk_X.
void publicKey(const uint8_t seed[kSeedSize], uint8_t pk[kPublicKeySize]);

// false when pk's ML-KEM part fails the modulus check or its X25519 part is of low order.
bool publicKeyValid(const uint8_t pk[kPublicKeySize]);

// Encapsulation from explicit randomness (64 bytes: m for ML-KEM, then the
// X25519 ephemeral), for vectors; and from the random source. enc is
// ct_M || ct_X. false when pk is not valid.
bool encapsulateDerand(const uint8_t pk[kPublicKeySize], const uint8_t eseed[64],
                       uint8_t shared[kSharedSize], uint8_t enc[kEncSize]);
bool encapsulate(const uint8_t pk[kPublicKeySize], uint8_t shared[kSharedSize],
                 uint8_t enc[kEncSize]);

// false when the X25519 share gives an all-zero secret.
bool decapsulate(const uint8_t seed[kSeedSize], const uint8_t enc[kEncSize],
                 uint8_t shared[kSharedSize]);

} // namespace age::xwing
