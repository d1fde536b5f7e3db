#include "age/x25519.h"

#include "age/gcrypt_primitives.h"

#include <gcrypt.h>

#include <cstdlib>

namespace age {

namespace {

// Fixed sizes and a fixed curve: the library fails only when it is broken.
void multiply(const uint8_t* scalar, const uint8_t* point, uint8_t* out) {
    initCrypto();
    if (gcry_ecc_mul_point(GCRY_ECC_CURVE25519, out, scalar, point) != 0) {
        std::abort();
    }
}

} // namespace

bool x25519(const uint8_t scalar[kX25519Size], const uint8_t point[kX25519Size],
            uint8_t out[kX25519Size]) {
    multiply(scalar, point, out);
    // Looked at whole, in constant time: the result is a secret.
    uint8_t any = 0;
    for (size_t i = 0; i < kX25519Size; ++i) {
        any |= out[i];
    }
    return any != 0;
}

void x25519Base(const uint8_t scalar[kX25519Size], uint8_t out[kX25519Size]) {
    multiply(scalar, nullptr, out);
}

} // namespace age
