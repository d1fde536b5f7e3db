// The age format's primitives, all from libgcrypt: scrypt, HMAC-SHA-256,
// HKDF-SHA-256 over it, SHA-256, ChaCha20-Poly1305 and the random source.
// Keys and secrets here are wiped when they go out of use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace age {

inline constexpr size_t kKeySize = 32;
inline constexpr size_t kNonceSize = 12;
inline constexpr size_t kTagSize = 16;

using Key = uint8_t[kKeySize];

// Sets the library up once; safe to call from any thread, any number of times.
void initCrypto();

// scrypt with r = 8, p = 1 and N = 2^logN into out. False when the
// library refuses, as when the memory it needs cannot be had.
bool scrypt(std::string_view passphrase, const uint8_t* salt, size_t saltSize, int logN,
            uint8_t* out, size_t outSize);

void hmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size,
                uint8_t out[32]);

// HKDF-SHA-256 with 32 bytes of output; an empty salt means 32 zero bytes.
void hkdfSha256(const uint8_t* ikm, size_t ikmSize, const uint8_t* salt, size_t saltSize,
                std::string_view info, uint8_t out[32]);

void randomBytes(uint8_t* out, size_t size);

// Overwrites secrets in a way the compiler keeps.
void wipe(void* data, size_t size);

// Incremental SHA-256, for comparing what was written with what reads back.
class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const uint8_t* data, size_t size);
    void final(uint8_t out[32]);

  private:
    void* handle_ = nullptr;
};

// ChaCha20-Poly1305 (the IETF variant) under one key, for many messages;
// one object per thread.
class ChaChaPoly {
  public:
    explicit ChaChaPoly(const uint8_t key[kKeySize]);
    ~ChaChaPoly();
    ChaChaPoly(const ChaChaPoly&) = delete;
    ChaChaPoly& operator=(const ChaChaPoly&) = delete;

    // out receives size bytes of ciphertext and then the tag; in and out
    // may be the same buffer. The format itself has no associated data.
    void seal(const uint8_t nonce[kNonceSize], const uint8_t* in, size_t size, uint8_t* out,
              std::string_view aad = {});
    // in holds size bytes of ciphertext and then the tag; out receives the
    // plaintext, which is only to be used when the result is true.
    bool open(const uint8_t nonce[kNonceSize], const uint8_t* in, size_t size, uint8_t* out,
              std::string_view aad = {});

  private:
    void* handle_ = nullptr;
};

} // namespace age
