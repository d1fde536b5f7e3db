// The X25519 function of RFC 7748 on Curve25519, from libgcrypt: the
// Diffie-Hellman step behind the age format's key recipients.
#pragma once

#include <cstddef>
#include <cstdint>

namespace age {

inline constexpr size_t kX25519Size = 32;

// out = X25519(scalar, point), both little-endian as the RFC writes them:
// the scalar clamped, the point's top bit ignored. False when out is all
// zeros, which a point of low order gives for every scalar: such a share
// would make the secret known to anyone.
bool x25519(const uint8_t scalar[kX25519Size], const uint8_t point[kX25519Size],
            uint8_t out[kX25519Size]);

// out = X25519(scalar, 9): the public key of a secret scalar.
void x25519Base(const uint8_t scalar[kX25519Size], uint8_t out[kX25519Size]);

} // namespace age
