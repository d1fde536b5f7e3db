/*
 * Hashes a password into a 16-byte key; passwordDigest goes through passwordKey, so both forms
 * hold the same bytes.
 */
#include "kry/password_digest.h"

#include "crypto/md5.h"

#include <cstdint>

SecretBytes passwordKey(std::string_view password) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(password.data()), static_cast<int32_t>(password.size()),
        digest);
    SecretBytes key(digest, sizeof digest);
    // The digest must not stay behind on the stack.
    wipeBytes(digest, sizeof digest);
    return key;
}

ByteString passwordDigest(const ByteString& password) {
    const SecretBytes key = passwordKey(password);
    return ByteString(key.view());
}
