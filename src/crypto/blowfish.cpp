/*
 * Holds the Blowfish cipher and its key schedule over one state, which starts as a copy of
 * kBlowfishInitial and is wiped at the end. Each expand builds on the state the last one left, and
 * calls encrypt on it while replacing it, so every new word depends on those before.
 */
#include "crypto/blowfish.h"

#include "crypto/secret_bytes.h"

#include <cstring>

namespace {

// The next big-endian word of data, read cyclically from offset.
uint32_t nextWord(const uint8_t* data, size_t size, size_t& offset) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word = (word << 8) | (size ? data[offset] : 0);
        offset = size ? (offset + 1) % size : 0;
    }
    return word;
}

} // namespace

Blowfish::Blowfish() {
    memcpy(&state_, &kBlowfishInitial, sizeof state_);
}

Blowfish::~Blowfish() {
    wipeBytes(&state_, sizeof state_);
}

void Blowfish::standardKey(Blowfish& cipher, const uint8_t* key, size_t keySize) {
    memcpy(&cipher.state_, &kBlowfishInitial, sizeof cipher.state_);
    cipher.expand(key, keySize);
}

uint32_t Blowfish::f(uint32_t x) const {
    const uint32_t a = state_.s[0][x >> 24];
    const uint32_t b = state_.s[1][(x >> 16) & 0xFF];
    const uint32_t c = state_.s[2][(x >> 8) & 0xFF];
    const uint32_t d = state_.s[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void Blowfish::encrypt(uint32_t& left, uint32_t& right) const {
    uint32_t l = left;
    uint32_t r = right;
    for (int i = 0; i < 16; i += 2) {
        // Two rounds per pass with the roles of l and r exchanged, which saves swapping them.
        l ^= state_.p[i];
        r ^= f(l) ^ state_.p[i + 1];
        l ^= f(r);
    }
    l ^= state_.p[16];
    r ^= state_.p[17];
    // The halves leave crossed over, as the cipher has no swap after its last round.
    left = r;
    right = l;
}

void Blowfish::expand(const uint8_t* key, size_t keySize, const uint8_t* salt, size_t saltSize) {
    size_t keyAt = 0;
    for (uint32_t& p : state_.p) {
        p ^= nextWord(key, keySize, keyAt);
    }
    size_t saltAt = 0;
    uint32_t l = 0;
    uint32_t r = 0;
    // l, r and saltAt carry on from P into the S-boxes: P takes 72 salt bytes, so a 64-byte salt
    // is at byte 8 when the first box starts.
    auto refill = [&](uint32_t* words, size_t count) {
        for (size_t i = 0; i < count; i += 2) {
            l ^= nextWord(salt, saltSize, saltAt);
            r ^= nextWord(salt, saltSize, saltAt);
            encrypt(l, r);
            words[i] = l;
            words[i + 1] = r;
        }
    };
    refill(state_.p, 18);
    for (auto& box : state_.s) {
        refill(box, 256);
    }
}
