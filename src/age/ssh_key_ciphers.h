// The ciphers OpenSSH seals a private key file with, over libgcrypt, and
// their key and IV from bcrypt_pbkdf.
#pragma once

#include "crypto/secret_bytes.h"

#include <cstddef>
#include <string_view>

namespace age {

struct SshCipher {
    std::string_view name;
    size_t blockSize; // the sealed part is a multiple of it
    size_t keySize;
    size_t ivSize;
    size_t tagSize; // after the sealed part, for the AEAD ones
    int mode;       // what open() does
};

// Null for a cipher name OpenSSH does not have (or age does not read).
const SshCipher* findSshCipher(std::string_view name);

// Opens sealed (its tag follows it in tag) under keyAndIv, the KDF's
// output of keySize + ivSize bytes, into plain; false when a tag does not
// verify.
bool openSshCipher(const SshCipher& cipher, const SecretBytes& keyAndIv, std::string_view sealed,
                   std::string_view tag, SecretBytes& plain);

} // namespace age
