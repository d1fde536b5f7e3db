/*
 * Wraps libgcrypt for hashing, key derivation, random bytes and authenticated encryption. The
 * constructors and the key derivation functions run initCrypto before they use the library, so
 * callers need no set-up step. A cipher or digest handle that cannot be set up ends the process
 * through require, while scrypt and ChaChaPoly::open report failure in their result. Sha256 and
 * ChaChaPoly each own one library handle from constructor to destructor; hmacSha256 opens and
 * closes one per call, and hkdfSha256 is two such calls.
 */
#include "age/gcrypt_primitives.h"

#include "crypto/gcrypt_init.h"
#include "crypto/secret_bytes.h"

#include <gcrypt.h>

#include <cstdlib>
#include <cstring>

namespace age {

namespace {

// The header stores handles as void*, so its users need not include gcrypt.h; this gives the
// library's type back.
gcry_cipher_hd_t cipherOf(void* handle) {
    return static_cast<gcry_cipher_hd_t>(handle);
}

gcry_md_hd_t digestOf(void* handle) {
    return static_cast<gcry_md_hd_t>(handle);
}

// A library that cannot start or refuses a fixed, valid algorithm leaves
// nothing sound to go on with.
void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// A new nonce resets the authenticator; associated data comes before the text.
void startMessage(gcry_cipher_hd_t handle, const uint8_t* nonce, std::string_view aad) {
    require(gcry_cipher_setiv(handle, nonce, kNonceSize) == 0);
    if (!aad.empty()) {
        require(gcry_cipher_authenticate(handle, aad.data(), aad.size()) == 0);
    }
}

} // namespace

void initCrypto() {
    initGcrypt();
}

void wipe(void* data, size_t size) {
    wipeBytes(data, size);
}

bool scrypt(std::string_view passphrase, const uint8_t* salt, size_t saltSize, int logN,
            uint8_t* out, size_t outSize) {
    initCrypto();
    // Checked before the shift: 1 << 30 is the largest power of two an int holds, and logN = 0
    // would give N = 1, which scrypt does not allow. logN = 18 gives N = 262144.
    if (logN < 1 || logN > 30) {
        return false;
    }
    // libgcrypt takes N as the sub-algorithm and p as the iteration count;
    // r is fixed at 8.
    return gcry_kdf_derive(passphrase.data(), passphrase.size(), GCRY_KDF_SCRYPT, 1 << logN, salt,
                           saltSize, 1, outSize, out) == 0;
}

void hmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size,
                uint8_t out[32]) {
    initCrypto();
    gcry_md_hd_t handle = nullptr;
    require(gcry_md_open(&handle, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC) == 0);
    require(gcry_md_setkey(handle, key, keySize) == 0);
    gcry_md_write(handle, data, size);
    // gcry_md_read finishes the HMAC and returns a pointer into the handle's own buffer, so the
    // copy must come before the close.
    memcpy(out, gcry_md_read(handle, GCRY_MD_SHA256), 32);
    gcry_md_close(handle);
}

void hkdfSha256(const uint8_t* ikm, size_t ikmSize, const uint8_t* salt, size_t saltSize,
                std::string_view info, uint8_t out[32]) {
    static constexpr uint8_t kZeroSalt[32] = {};
    uint8_t prk[32];
    // Only the size is tested, so salt may be null when saltSize is 0.
    if (saltSize == 0) {
        salt = kZeroSalt;
        saltSize = sizeof kZeroSalt;
    }
    // In the extract step the salt is the HMAC key and the key material is the message, not the
    // other way round.
    hmacSha256(salt, saltSize, ikm, ikmSize, prk);
    // One block of output: T(1) = HMAC(PRK, info | 0x01).
    std::string message(info);
    message += '\x01';
    hmacSha256(prk, sizeof prk, reinterpret_cast<const uint8_t*>(message.data()), message.size(),
               out);
    wipe(prk, sizeof prk);
}

void randomBytes(uint8_t* out, size_t size) {
    initCrypto();
    gcry_randomize(out, size, GCRY_STRONG_RANDOM);
}

Sha256::Sha256() {
    initCrypto();
    gcry_md_hd_t handle = nullptr;
    require(gcry_md_open(&handle, GCRY_MD_SHA256, 0) == 0);
    handle_ = handle;
}

Sha256::~Sha256() {
    gcry_md_close(digestOf(handle_));
}

void Sha256::update(const uint8_t* data, size_t size) {
    gcry_md_write(digestOf(handle_), data, size);
}

// Reading finalizes the hash and the class has no reset, so one object serves one message.
void Sha256::final(uint8_t out[32]) {
    memcpy(out, gcry_md_read(digestOf(handle_), GCRY_MD_SHA256), 32);
}

ChaChaPoly::ChaChaPoly(const uint8_t key[kKeySize]) {
    initCrypto();
    gcry_cipher_hd_t handle = nullptr;
    require(gcry_cipher_open(&handle, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_POLY1305, 0) == 0);
    require(gcry_cipher_setkey(handle, key, kKeySize) == 0);
    handle_ = handle;
}

ChaChaPoly::~ChaChaPoly() {
    gcry_cipher_close(cipherOf(handle_)); // wipes the key schedule
}

// A nonce must not be used for two messages under the same key. out needs size + kTagSize bytes:
// 100 bytes of text take 116.
void ChaChaPoly::seal(const uint8_t nonce[kNonceSize], const uint8_t* in, size_t size, uint8_t* out,
                      std::string_view aad) {
    gcry_cipher_hd_t handle = cipherOf(handle_);
    startMessage(handle, nonce, aad);
    // libgcrypt takes a null input of length 0 as a request to work in place on out.
    if (in == out) {
        require(gcry_cipher_encrypt(handle, out, size, nullptr, 0) == 0);
    } else {
        require(gcry_cipher_encrypt(handle, out, size, in, size) == 0);
    }
    require(gcry_cipher_gettag(handle, out + size, kTagSize) == 0);
}

bool ChaChaPoly::open(const uint8_t nonce[kNonceSize], const uint8_t* in, size_t size, uint8_t* out,
                      std::string_view aad) {
    gcry_cipher_hd_t handle = cipherOf(handle_);
    startMessage(handle, nonce, aad);
    // The tag is computed while decrypting, so it can only be checked afterwards; out already
    // holds unverified text when the check fails. In place, the received tag at in + size lies
    // past the decrypted bytes and is still intact for that check.
    const bool decrypted = in == out ? gcry_cipher_decrypt(handle, out, size, nullptr, 0) == 0
                                     : gcry_cipher_decrypt(handle, out, size, in, size) == 0;
    return decrypted && gcry_cipher_checktag(handle, in + size, kTagSize) == 0;
}

} // namespace age
