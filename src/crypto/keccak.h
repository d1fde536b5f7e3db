// The SHA-3 family as ML-KEM uses it, from libgcrypt: SHA3-256 and
// SHA3-512 in one call, SHAKE128 and SHAKE256 as streams to read from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace keccak {

void sha3_256(const uint8_t* data, size_t size, uint8_t out[32]);

// SHA3-256 over two pieces, one after the other.
void sha3_256(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t out[32]);

void sha3_512(const uint8_t* data, size_t size, uint8_t out[64]);

// SHAKE128 or SHAKE256: absorb everything, then squeeze as often as needed;
// each squeeze continues the output where the last one ended. The state is
// wiped when the object goes.
class Shake {
  public:
    enum Kind { k128, k256 };
    explicit Shake(Kind kind);
    ~Shake();
    Shake(const Shake&) = delete;
    Shake& operator=(const Shake&) = delete;

    void absorb(const uint8_t* data, size_t size);
    void squeeze(uint8_t* out, size_t size);

  private:
    void* handle_ = nullptr;
};

// SHAKE256 of the concatenation of up to two pieces, size bytes of output.
void shake256(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t* out,
              size_t size);

} // namespace keccak
