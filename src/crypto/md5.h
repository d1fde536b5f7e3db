// MD5 message digest (RFC 1321) as a small streaming interface with a
// one-shot wrapper. The one-shot call wipes its context before returning,
// so nothing derived from a password stays behind in it.
#pragma once

#include <cstdint>

struct Md5Context {
    uint32_t total[2];  // byte count: low word, high word
    uint32_t state[4];  // chaining words A, B, C, D
    uint8_t buffer[64]; // bytes of a block not yet complete
    uint8_t reserved[2][64];
};

void md5Starts(Md5Context* ctx);
void md5Update(Md5Context* ctx, const uint8_t* input, int32_t length);
void md5Finish(Md5Context* ctx, uint8_t output[16]);
void md5Process(Md5Context* ctx, const uint8_t block[64]);

// Digest of length bytes; a length of zero or less gives the digest of
// empty input.
void md5(const uint8_t* input, int32_t length, uint8_t output[16]);

// As md5, with the context supplied by the caller; it is left wiped.
void md5(const uint8_t* input, int32_t length, uint8_t output[16], Md5Context& ctx);
