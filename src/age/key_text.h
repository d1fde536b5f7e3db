// The Bech32 text of age's keys, for every key type: the bytes of a key
// under its human-readable part, and the text of given bytes.
#pragma once

#include "age/keys.h"

#include <optional>
#include <string>
#include <string_view>

namespace age {

// The size bytes of text, whose hrp (lower case) must be hrp. The case is
// the caller's to check, as it differs between recipients and identities.
// The caller wipes the bytes of a secret.
std::optional<std::string> keyBytes(std::string_view text, std::string_view hrp, size_t size,
                                    KeyError& error);

// bytes under hrp; in upper case for an identity.
std::string keyText(std::string_view hrp, std::string_view bytes, bool upper);

bool hasLower(std::string_view text);
bool hasUpper(std::string_view text);

// Empty, with error set (when given).
template <typename T> T refusedKey(KeyError* out, KeyError error) {
    if (out != nullptr) {
        *out = error;
    }
    return T{};
}

} // namespace age
