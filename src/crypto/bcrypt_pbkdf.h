// bcrypt_pbkdf, the key derivation of OpenSSH's encrypted private keys
// (OpenBSD, 2013): rounds of bcrypt's expensive Blowfish schedule over
// SHA-512 of the passphrase and of the salt, spread over the output as
// PBKDF2 would. SHA-512 is libgcrypt's, so this library links it and the
// .kry path (zuno_crypto) does not.
#pragma once

#include <cstddef>
#include <cstdint>

// False, with out untouched, when rounds is 0, outSize is 0 or above
// 1,024 bytes, or the salt is empty or above 1 MiB: no key file has those.
bool bcryptPbkdf(const uint8_t* passphrase, size_t passphraseSize, const uint8_t* salt,
                 size_t saltSize, unsigned rounds, uint8_t* out, size_t outSize);
