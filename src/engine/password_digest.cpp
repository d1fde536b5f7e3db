#include "engine/password_digest.h"

#include "crypto/md5.h"

#include <cstdint>

ByteString passwordDigest(const ByteString& password) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(password.data()), static_cast<int32_t>(password.size()),
        digest);
    return ByteString(reinterpret_cast<const char*>(digest), sizeof digest);
}
