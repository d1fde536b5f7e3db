// ML-KEM-768 (FIPS 203): the lattice half of the age format's post-quantum
// keys. Deterministic cores only; the caller draws d, z and m. No branch
// and no memory index depends on a secret, and every intermediate secret
// is wiped before the call returns.
#pragma once

#include "crypto/secret_bytes.h"

#include <cstddef>
#include <cstdint>

namespace mlkem768 {

inline constexpr size_t kSeedSize = 32; // d, z, m
inline constexpr size_t kEncapsKeySize = 1184;
inline constexpr size_t kDecapsKeySize = 2400;
inline constexpr size_t kCiphertextSize = 1088;
inline constexpr size_t kSharedSize = 32;

// ML-KEM.KeyGen_internal(d, z): ek out, dk into the wiped dk.
void keyGen(const uint8_t d[kSeedSize], const uint8_t z[kSeedSize], uint8_t ek[kEncapsKeySize],
            SecretBytes& dk);

// The encapsulation key's modulus check: every coefficient below q.
bool encapsKeyValid(const uint8_t ek[kEncapsKeySize]);

// ML-KEM.Encaps_internal(ek, m); false (nothing written) when ek fails the
// modulus check.
bool encaps(const uint8_t ek[kEncapsKeySize], const uint8_t m[kSeedSize],
            uint8_t shared[kSharedSize], uint8_t ciphertext[kCiphertextSize]);

// ML-KEM.Decaps_internal with implicit rejection: a ciphertext that does
// not re-encrypt to itself gives a pseudorandom secret, not an error.
// False when dk is not kDecapsKeySize bytes or its hash of ek does not match.
bool decaps(const SecretBytes& dk, const uint8_t ciphertext[kCiphertextSize],
            uint8_t shared[kSharedSize]);

} // namespace mlkem768
