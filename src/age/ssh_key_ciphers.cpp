/*
 * Decrypts the sealed section of an OpenSSH private key with libgcrypt. A caller finds a cipher by
 * name in a constant table, sizes the key material from that entry and hands both to
 * openSshCipher, which picks a path by the entry's mode. AES in CTR, CBC and GCM shares one
 * routine, ChaCha20-Poly1305 has its own, and none just copies. CTR and CBC carry no tag, so under
 * a wrong key they still return true with garbage, and the caller must check the plaintext itself.
 */
#include "age/ssh_key_ciphers.h"

#include "age/gcrypt_primitives.h"

#include <gcrypt.h>

namespace age {

namespace {

enum Mode { None, Ctr, Cbc, Gcm, ChaChaPoly1305 };

// Sizes are in bytes. Key plus IV is what the KDF must yield: 32 + 16 = 48 for aes256-ctr.
// bcrypt_pbkdf spreads its output over the whole length asked for, so asking 32 instead of 64 for
// chacha20-poly1305 would change the first key too.
const SshCipher kCiphers[] = {
    {"none", 8, 0, 0, 0, None},
    {"aes128-ctr", 16, 16, 16, 0, Ctr},
    {"aes192-ctr", 16, 24, 16, 0, Ctr},
    {"aes256-ctr", 16, 32, 16, 0, Ctr},
    {"aes128-cbc", 16, 16, 16, 0, Cbc},
    {"aes192-cbc", 16, 24, 16, 0, Cbc},
    {"aes256-cbc", 16, 32, 16, 0, Cbc},
    {"aes128-gcm@openssh.com", 16, 16, 12, 16, Gcm},
    {"aes256-gcm@openssh.com", 16, 32, 12, 16, Gcm},
    // Two ChaCha20 keys; a key file uses only the first, the one for data.
    {"chacha20-poly1305@openssh.com", 8, 64, 0, 16, ChaChaPoly1305},
};

int aesOf(size_t keySize) {
    return keySize == 16   ? GCRY_CIPHER_AES128
           : keySize == 24 ? GCRY_CIPHER_AES192
                           : GCRY_CIPHER_AES256;
}

bool run(int algo, int mode, const SecretBytes& keyAndIv, size_t keySize, size_t ivSize,
         std::string_view sealed, std::string_view tag, SecretBytes& plain) {
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, algo, mode, 0) != 0) {
        return false;
    }
    const uint8_t* key = keyAndIv.bytes();
    bool ok = gcry_cipher_setkey(handle, key, keySize) == 0;
    // libgcrypt takes CTR's starting counter through setctr, not setiv. Either way the IV lies
    // right after the key, at offset 16 for aes128-ctr.
    if (mode == GCRY_CIPHER_MODE_CTR) {
        ok = ok && gcry_cipher_setctr(handle, key + keySize, ivSize) == 0;
    } else {
        ok = ok && gcry_cipher_setiv(handle, key + keySize, ivSize) == 0;
    }
    plain.resize(sealed.size());
    ok = ok &&
         gcry_cipher_decrypt(handle, plain.data(), plain.size(), sealed.data(), sealed.size()) == 0;
    // The tag can be checked only after all the data went through, so plain already holds
    // unverified bytes when this fails; a caller must not use it on false.
    if (mode == GCRY_CIPHER_MODE_GCM) {
        ok = ok && gcry_cipher_checktag(handle, tag.data(), tag.size()) == 0;
    }
    gcry_cipher_close(handle);
    return ok;
}

// OpenSSH's chacha20-poly1305 for one message at sequence number 0: the
// Poly1305 key is the first 32 bytes of the key stream's block 0, the
// data is encrypted from block 1, and the tag is over the ciphertext alone.
bool openChaCha(const SecretBytes& keyAndIv, std::string_view sealed, std::string_view tag,
                SecretBytes& plain) {
    static constexpr uint8_t kNonce[8] = {};
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_STREAM, 0) != 0) {
        return false;
    }
    SecretBytes block0;
    block0.resize(64);
    const std::string zeros(64, '\0');
    // Encrypting 64 zero bytes yields block 0 of the key stream and leaves the handle at block 1,
    // where the decryption below has to start.
    bool ok = gcry_cipher_setkey(handle, keyAndIv.bytes(), 32) == 0 &&
              gcry_cipher_setiv(handle, kNonce, sizeof kNonce) == 0 &&
              gcry_cipher_encrypt(handle, block0.data(), 64, zeros.data(), 64) == 0;
    gcry_mac_hd_t mac = nullptr;
    ok = ok && gcry_mac_open(&mac, GCRY_MAC_POLY1305, 0, nullptr) == 0;
    ok = ok && gcry_mac_setkey(mac, block0.data(), 32) == 0 &&
         gcry_mac_write(mac, sealed.data(), sealed.size()) == 0 &&
         gcry_mac_verify(mac, tag.data(), tag.size()) == 0;
    gcry_mac_close(mac);
    plain.resize(sealed.size());
    ok = ok &&
         gcry_cipher_decrypt(handle, plain.data(), plain.size(), sealed.data(), sealed.size()) == 0;
    gcry_cipher_close(handle);
    return ok;
}

} // namespace

// The pointer is into the static table, so it may be kept for as long as the program runs.
const SshCipher* findSshCipher(std::string_view name) {
    for (const SshCipher& cipher : kCiphers) {
        if (cipher.name == name) {
            return &cipher;
        }
    }
    return nullptr;
}

bool openSshCipher(const SshCipher& cipher, const SecretBytes& keyAndIv, std::string_view sealed,
                   std::string_view tag, SecretBytes& plain) {
    initCrypto();
    switch (Mode(cipher.mode)) {
    case None:
        plain = SecretBytes(sealed);
        return true;
    case Ctr:
        return run(aesOf(cipher.keySize), GCRY_CIPHER_MODE_CTR, keyAndIv, cipher.keySize,
                   cipher.ivSize, sealed, tag, plain);
    case Cbc:
        return run(aesOf(cipher.keySize), GCRY_CIPHER_MODE_CBC, keyAndIv, cipher.keySize,
                   cipher.ivSize, sealed, tag, plain);
    case Gcm:
        return run(aesOf(cipher.keySize), GCRY_CIPHER_MODE_GCM, keyAndIv, cipher.keySize,
                   cipher.ivSize, sealed, tag, plain);
    case ChaChaPoly1305:
        return openChaCha(keyAndIv, sealed, tag, plain);
    }
    return false;
}

} // namespace age
