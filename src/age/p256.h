// NIST P-256 from libgcrypt, as the tagged recipients need it: points in
// SEC 1 form (65 bytes uncompressed, 33 compressed), scalars big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace age::p256 {

inline constexpr size_t kPointSize = 65;
inline constexpr size_t kCompressedSize = 33;
inline constexpr size_t kScalarSize = 32;

// The uncompressed point of a compressed one; false when it is not on the
// curve (or not a compressed point at all).
bool decompress(const uint8_t compressed[kCompressedSize], uint8_t point[kPointSize]);

// True for an uncompressed point on the curve.
bool valid(const uint8_t point[kPointSize]);

// out = scalar * point (point null: the base point); false when the scalar
// is 0 or not below the group order, or the point is not on the curve.
bool multiply(const uint8_t scalar[kScalarSize], const uint8_t* point, uint8_t out[kPointSize]);

// The x coordinate of scalar * point: the shared secret of an ECDH.
bool sharedX(const uint8_t scalar[kScalarSize], const uint8_t point[kPointSize],
             uint8_t x[kScalarSize]);

// A new scalar from the random source, 0 < s < n.
void randomScalar(uint8_t scalar[kScalarSize]);

} // namespace age::p256
