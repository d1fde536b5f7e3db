/*
 * Computes SHA-3 digests and SHAKE output through libgcrypt handles. The fixed-length functions
 * share digest, which opens, feeds, reads and closes a handle in one call, while Shake keeps its
 * handle from constructor to destructor so that output can be read in parts. Both get it from
 * open, which sets the library up first.
 */
#include "crypto/keccak.h"

#include "crypto/gcrypt_init.h"

#include <gcrypt.h>

#include <cstdlib>
#include <cstring>

namespace keccak {

namespace {

// Fixed algorithms the library has: a refusal means it is broken.
gcry_md_hd_t open(int algorithm) {
    initGcrypt();
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_open(&handle, algorithm, 0) != 0) {
        std::abort();
    }
    return handle;
}

void digest(int algorithm, const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize,
            uint8_t* out, size_t outSize) {
    gcry_md_hd_t handle = open(algorithm);
    gcry_md_write(handle, a, aSize);
    // One-piece callers pass a null b with size 0, which adds nothing to the hash.
    gcry_md_write(handle, b, bSize);
    // gcry_md_read finishes the hash and returns a pointer into the handle's own memory, so the
    // copy must come before the close.
    std::memcpy(out, gcry_md_read(handle, algorithm), outSize);
    gcry_md_close(handle);
}

} // namespace

void sha3_256(const uint8_t* data, size_t size, uint8_t out[32]) {
    digest(GCRY_MD_SHA3_256, data, size, nullptr, 0, out, 32);
}

void sha3_256(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t out[32]) {
    digest(GCRY_MD_SHA3_256, a, aSize, b, bSize, out, 32);
}

void sha3_512(const uint8_t* data, size_t size, uint8_t out[64]) {
    digest(GCRY_MD_SHA3_512, data, size, nullptr, 0, out, 64);
}

Shake::Shake(Kind kind) : handle_(open(kind == k128 ? GCRY_MD_SHAKE128 : GCRY_MD_SHAKE256)) {}

// The library wipes a digest's context when it is closed.
Shake::~Shake() {
    gcry_md_close(static_cast<gcry_md_hd_t>(handle_));
}

void Shake::absorb(const uint8_t* data, size_t size) {
    gcry_md_write(static_cast<gcry_md_hd_t>(handle_), data, size);
}

void Shake::squeeze(uint8_t* out, size_t size) {
    // Algorithm 0 means the one the handle was opened with. The first extract ends the input, so
    // every absorb has to come before it.
    if (gcry_md_extract(static_cast<gcry_md_hd_t>(handle_), 0, out, size) != 0) {
        std::abort();
    }
}

void shake256(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t* out,
              size_t size) {
    Shake shake(Shake::k256);
    shake.absorb(a, aSize);
    shake.absorb(b, bSize);
    shake.squeeze(out, size);
}

} // namespace keccak
