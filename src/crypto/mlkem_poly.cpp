/*
 * Arithmetic on polynomials of 256 coefficients mod q, with the tables of root powers computed at
 * compile time. Sums and differences are brought back below q by one masked subtraction, products
 * by a multiplication and a shift, so each operation can take its inputs as already reduced. The
 * forward transform stops at pairs of coefficients, which is why products are taken pair by pair
 * with a table of their own. The packing routines treat a polynomial as one little-endian bit
 * stream.
 */
#include "crypto/mlkem_poly.h"

#include "crypto/keccak.h"

#include <array>

namespace mlkem {

namespace {

// Rounded down, so a quotient estimated with it is never too large.
constexpr uint32_t kBarrett = uint32_t((uint64_t(1) << 40) / kQ);

constexpr uint32_t powMod(uint32_t base, uint32_t exponent) {
    uint32_t result = 1;
    for (uint32_t i = 0; i < exponent; ++i) {
        result = result * base % kQ;
    }
    return result;
}

// Reverses seven bits: 1 becomes 64, 3 becomes 96. The transforms can then read the root powers in
// plain sequence.
constexpr uint32_t bitRev7(uint32_t i) {
    uint32_t r = 0;
    for (int b = 0; b < 7; ++b) {
        r |= ((i >> b) & 1) << (6 - b);
    }
    return r;
}

// 17 is the primitive 256-th root of unity mod q.
constexpr std::array<uint16_t, 128> kZetas = [] {
    std::array<uint16_t, 128> z{};
    for (uint32_t i = 0; i < 128; ++i) {
        z[i] = uint16_t(powMod(17, bitRev7(i)));
    }
    return z;
}();

constexpr std::array<uint16_t, 128> kGammas = [] {
    std::array<uint16_t, 128> g{};
    for (uint32_t i = 0; i < 128; ++i) {
        // Odd powers of 17, one for each coefficient pair: entry 0 is 17, entry 1 is 17^129 = -17,
        // stored as 3312.
        g[i] = uint16_t(powMod(17, 2 * bitRev7(i) + 1));
    }
    return g;
}();

// 128^-1 mod q.
constexpr uint32_t kInverse128 = 3303;
// 3303 * 128 = 422784 = 127 * 3329 + 1.
static_assert(kInverse128 * 128 % kQ == 1);

// x - q when x >= q, for x below 2q, by a mask.
uint16_t subtractQ(uint32_t x) {
    const int32_t y = int32_t(x) - kQ;
    // A negative y shifts to all ones and gets q back: 5 gives -3324, then 5 again. 3330 gives 1
    // and stays.
    return uint16_t(y + ((y >> 31) & kQ));
}

uint16_t mul(uint32_t a, uint32_t b) {
    return reduce(a * b);
}

} // namespace

uint16_t reduce(uint32_t x) {
    // The estimate is exact or one short, so the remainder is below 2q. For x = 3329 it is 0, and
    // subtractQ turns the remainder 3329 into 0.
    const uint32_t quotient = uint32_t((uint64_t(x) * kBarrett) >> 40);
    return subtractQ(x - quotient * kQ);
}

void add(Poly& r, const Poly& a, const Poly& b) {
    for (int i = 0; i < kN; ++i) {
        r.c[i] = subtractQ(uint32_t(a.c[i]) + b.c[i]);
    }
}

void sub(Poly& r, const Poly& a, const Poly& b) {
    for (int i = 0; i < kN; ++i) {
        // Adding q first keeps the unsigned value from wrapping; the result lies between 1 and 2q
        // - 1.
        r.c[i] = subtractQ(uint32_t(a.c[i]) + kQ - b.c[i]);
    }
}

void ntt(Poly& f) {
    int k = 1;
    for (int len = 128; len >= 2; len /= 2) {
        for (int start = 0; start < kN; start += 2 * len) {
            // Seven layers use 1 + 2 + ... + 64 = 127 roots, entries 1 to 127 in order.
            const uint32_t zeta = kZetas[k++];
            for (int j = start; j < start + len; ++j) {
                const uint32_t t = mul(zeta, f.c[j + len]);
                // The upper half is written first because it still needs the old f.c[j].
                f.c[j + len] = subtractQ(f.c[j] + kQ - t);
                f.c[j] = subtractQ(f.c[j] + t);
            }
        }
    }
}

void inverseNtt(Poly& f) {
    int k = 127;
    for (int len = 2; len <= 128; len *= 2) {
        for (int start = 0; start < kN; start += 2 * len) {
            // Read backwards, the table gives the negated inverse of the root ntt used for this
            // block; taking upper minus lower below cancels the sign.
            const uint32_t zeta = kZetas[k--];
            for (int j = start; j < start + len; ++j) {
                const uint32_t t = f.c[j];
                f.c[j] = subtractQ(t + f.c[j + len]);
                f.c[j + len] = mul(zeta, f.c[j + len] + kQ - t);
            }
        }
    }
    // Each of the seven layers doubled the values, so 128 is divided out at the end.
    for (int i = 0; i < kN; ++i) {
        f.c[i] = mul(f.c[i], kInverse128);
    }
}

void multiplyAdd(Poly& r, const Poly& a, const Poly& b) {
    for (int i = 0; i < kN / 2; ++i) {
        const uint32_t a0 = a.c[2 * i], a1 = a.c[2 * i + 1];
        const uint32_t b0 = b.c[2 * i], b1 = b.c[2 * i + 1];
        // Product of two linear polynomials mod X^2 - gamma. The inner mul keeps the sum under 2 *
        // 3328^2 = 22151168, within what reduce accepts.
        const uint32_t c0 = a0 * b0 + mul(a1, b1) * uint32_t(kGammas[i]);
        const uint32_t c1 = a0 * b1 + a1 * b0;
        r.c[2 * i] = reduce(r.c[2 * i] + c0);
        r.c[2 * i + 1] = reduce(r.c[2 * i + 1] + c1);
    }
}

// round(2^d * x / q) mod 2^d, the division as a multiplication by 2^40 / q:
// exact for every numerator below 2^23, which (x << d) + q / 2 stays under.
void compress(Poly& f, int d) {
    for (int i = 0; i < kN; ++i) {
        const uint64_t numerator = (uint64_t(f.c[i]) << d) + kQ / 2;
        const uint32_t quotient = uint32_t((numerator * kBarrett) >> 40);
        // The estimate can be one short; the remainder tells, by a mask.
        const int32_t rest = int32_t(numerator - uint64_t(quotient) * kQ) - kQ;
        // A negative rest means the estimate was right, and the shift takes the 1 away again.
        const uint32_t fixed = quotient + 1 + uint32_t(rest >> 31);
        // The mask wraps the top of the range to 0: for d = 4, x = 3328 rounds to 16, which
        // becomes 0.
        f.c[i] = uint16_t(fixed & ((1u << d) - 1));
    }
}

void decompress(Poly& f, int d) {
    for (int i = 0; i < kN; ++i) {
        f.c[i] = uint16_t((uint32_t(f.c[i]) * kQ + (1u << (d - 1))) >> d);
    }
}

void encode(const Poly& f, int d, uint8_t* out) {
    uint32_t bits = 0;
    int held = 0;
    for (int i = 0; i < kN; ++i) {
        // Each coefficient must be below 2^d, or its high bits would run into the next one. 256 *
        // d bits fill whole bytes, so nothing is left over after the loop.
        bits |= uint32_t(f.c[i]) << held;
        held += d;
        while (held >= 8) {
            *out++ = uint8_t(bits);
            bits >>= 8;
            held -= 8;
        }
    }
}

void decode(const uint8_t* in, int d, Poly& f) {
    uint32_t bits = 0;
    int held = 0;
    const uint32_t mask = (1u << d) - 1;
    for (int i = 0; i < kN; ++i) {
        while (held < d) {
            bits |= uint32_t(*in++) << held;
            held += 8;
        }
        f.c[i] = uint16_t(bits & mask);
        bits >>= d;
        held -= d;
        // Twelve bits reach 4095, below 2q, so one subtraction is enough; narrower values are
        // already below q.
        if (d == 12) {
            f.c[i] = subtractQ(f.c[i]);
        }
    }
}

bool encodingReduced(const uint8_t in[384]) {
    bool reduced = true;
    for (int i = 0; i < 384; i += 3) {
        const uint32_t a = in[i] | (uint32_t(in[i + 1] & 15) << 8);
        const uint32_t b = (in[i + 1] >> 4) | (uint32_t(in[i + 2]) << 4);
        reduced = reduced && a < uint32_t(kQ) && b < uint32_t(kQ);
    }
    return reduced;
}

void sampleNtt(const uint8_t seed[34], Poly& f) {
    keccak::Shake xof(keccak::Shake::k128);
    xof.absorb(seed, 34);
    uint8_t block[168]; // SHAKE128's rate: three bytes give two candidates
    int j = 0;
    while (j < kN) {
        // A block holds 112 candidates, so at least three blocks are needed, and more as values of
        // q or above are dropped.
        xof.squeeze(block, sizeof block);
        for (size_t i = 0; i < sizeof block && j < kN; i += 3) {
            const uint16_t d1 = uint16_t(block[i] | ((block[i + 1] & 15) << 8));
            const uint16_t d2 = uint16_t((block[i + 1] >> 4) | (block[i + 2] << 4));
            if (d1 < kQ) {
                f.c[j++] = d1;
            }
            // d1 may just have filled the last place, hence the second check of j.
            if (d2 < kQ && j < kN) {
                f.c[j++] = d2;
            }
        }
    }
}

void sampleCbd2(const uint8_t in[128], Poly& f) {
    for (int w = 0; w < 32; ++w) {
        const uint32_t t = in[4 * w] | (uint32_t(in[4 * w + 1]) << 8) |
                           (uint32_t(in[4 * w + 2]) << 16) | (uint32_t(in[4 * w + 3]) << 24);
        // Each pair of bits summed: eight coefficients of four bits each.
        const uint32_t sums = (t & 0x55555555u) + ((t >> 1) & 0x55555555u);
        for (int k = 0; k < 8; ++k) {
            // Bits 0111 give x = 2, y = 1 and the coefficient 1; bits 1100 give 0 - 2 = -2, stored
            // as 3327.
            const int32_t x = int32_t((sums >> (4 * k)) & 3);
            const int32_t y = int32_t((sums >> (4 * k + 2)) & 3);
            const int32_t v = x - y;
            f.c[8 * w + k] = uint16_t(v + ((v >> 31) & kQ));
        }
    }
}

} // namespace mlkem
