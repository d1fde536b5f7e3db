// ML-KEM's ring Z_q[X]/(X^256 + 1), q = 3329: reduction, the NTT, products
// in the NTT domain, compression, the byte encodings and sampling. Those
// that may see a secret run the same instructions and touch the same memory
// whatever the coefficients are; only sampleNtt and encodingReduced, which
// read public data, branch on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mlkem {

inline constexpr int kN = 256;
inline constexpr int kQ = 3329;

// Coefficients are kept fully reduced, in [0, q).
struct Poly {
    uint16_t c[kN];
};

// x mod q for any x below 2^26, without a division.
uint16_t reduce(uint32_t x);

void add(Poly& r, const Poly& a, const Poly& b);
void sub(Poly& r, const Poly& a, const Poly& b);

// In place, to and from the NTT domain.
void ntt(Poly& f);
void inverseNtt(Poly& f);

// r += a * b, both in the NTT domain.
void multiplyAdd(Poly& r, const Poly& a, const Poly& b);

// Compress_d and Decompress_d of every coefficient, for d from 1 to 11.
void compress(Poly& f, int d);
void decompress(Poly& f, int d);

// ByteEncode_d / ByteDecode_d, 32 * d bytes. Decoding with d = 12 reduces
// each value mod q; encodingReduced tells whether every value was below q.
void encode(const Poly& f, int d, uint8_t* out);
void decode(const uint8_t* in, int d, Poly& f);
bool encodingReduced(const uint8_t in[384]);

// SampleNTT: A's entry from the 34 bytes rho || j || i (public data, so the
// rejection sampling may branch on what it reads).
void sampleNtt(const uint8_t seed[34], Poly& f);

// SamplePolyCBD with eta = 2 from 128 bytes.
void sampleCbd2(const uint8_t in[128], Poly& f);

} // namespace mlkem
