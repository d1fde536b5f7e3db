// MD5 as RFC 1321 defines it, streaming over a context the caller owns.
#include "crypto/md5.h"

#include "crypto/secret_bytes.h"

#include <cstring>

namespace {

// RFC 1321 step 1: one bit, then zeros; at most 64 bytes are ever needed.
const uint8_t padding[64] = {0x80};

// Built from single bytes, so neither alignment nor the host's byte order matters: 01 02 03 04
// gives 0x04030201.
uint32_t loadLittle(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeLittle(uint32_t v, uint8_t* p) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// n must be 1 to 31, since shifting by 32 is undefined; the shifts table stays within 4 to 23.
uint32_t rotl(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}

uint32_t funF(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
uint32_t funG(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
uint32_t funH(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
uint32_t funI(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// T[i] = floor(2^32 * |sin(i + 1)|), RFC 1321 step 4.
const uint32_t sineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Shift amounts, four per round.
const unsigned shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

} // namespace

// total is a 64-bit byte count, low word first. The buffer needs no clearing, as only bytes that
// total accounts for are read from it.
void md5Starts(Md5Context* ctx) {
    ctx->total[0] = 0;
    ctx->total[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
}

void md5Process(Md5Context* ctx, const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = loadLittle(block + 4 * i);

    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = funF(b, c, d);
            k = i;
            break;
        case 1:
            f = funG(b, c, d);
            // Each round reads all 16 words once in its own order: this one starts 1, 6, 11, 0,
            // the next 5, 8, 11, 14, and the last 0, 7, 14, 5.
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = funH(b, c, d);
            k = (3 * i + 5) % 16;
            break;
        default:
            f = funI(b, c, d);
            k = (7 * i) % 16;
            break;
        }
        // Only b gets a new value in a step; the other three move along one place. All four old
        // values must be used before a is overwritten.
        const uint32_t rotated = b + rotl(a + f + x[k] + sineTable[i], shifts[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // The block's result is added to the state it started from, which chains the blocks together.
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
    // The block's words are the password's bytes: the optimised build
    // leaves them on the stack otherwise.
    wipeBytes(x, sizeof x);
}

void md5Update(Md5Context* ctx, const uint8_t* input, int32_t length) {
    if (length <= 0)
        return;
    // Bytes already waiting in the buffer, which must be worked out before total grows.
    uint32_t left = ctx->total[0] & 0x3f;
    const uint32_t fill = 64 - left;
    uint32_t remaining = uint32_t(length);

    ctx->total[0] += remaining;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (ctx->total[0] < remaining)
        ++ctx->total[1];

    // With 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 go to the start
    // of the buffer. If the input cannot fill the block, it is only appended below.
    if (left > 0 && remaining >= fill) {
        std::memcpy(ctx->buffer + left, input, fill);
        md5Process(ctx, ctx->buffer);
        input += fill;
        remaining -= fill;
        left = 0;
    }
    // Whole blocks are read straight from the input. Bytes still waiting in the buffer mean
    // remaining is under 64, so this loop cannot overtake them.
    for (; remaining >= 64; remaining -= 64, input += 64)
        md5Process(ctx, input);
    if (remaining > 0)
        std::memcpy(ctx->buffer + left, input, remaining);
}

void md5Finish(Md5Context* ctx, uint8_t output[16]) {
    uint8_t bitLength[8];
    // The length in bits is taken before padding, because md5Update counts the padding too. The
    // three bits shifted out of the low word go into the high one.
    storeLittle(ctx->total[0] << 3, bitLength);
    storeLittle((ctx->total[1] << 3) | (ctx->total[0] >> 29), bitLength + 4);

    const uint32_t last = ctx->total[0] & 0x3f;
    // Pads to 56 bytes modulo 64, leaving 8 for the length, and by at least one byte: 3 waiting
    // bytes need 53, 55 need 1, and 56 need 64. The length then completes the last block, so
    // nothing stays unprocessed.
    const uint32_t padLength = last < 56 ? 56 - last : 120 - last;
    md5Update(ctx, padding, int32_t(padLength));
    md5Update(ctx, bitLength, 8);

    for (int i = 0; i < 4; ++i)
        storeLittle(ctx->state[i], output + 4 * i);
}

// The caller supplies the context and gets it back wiped, after the digest has been written out. A
// length of zero or less gives the digest of empty input.
void md5(const uint8_t* input, int32_t length, uint8_t output[16], Md5Context& ctx) {
    md5Starts(&ctx);
    md5Update(&ctx, input, length);
    md5Finish(&ctx, output);
    wipeBytes(&ctx, sizeof ctx);
}

void md5(const uint8_t* input, int32_t length, uint8_t output[16]) {
    Md5Context ctx;
    md5(input, length, output, ctx);
}
