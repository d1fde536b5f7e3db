/*
 * Converts between key bytes and their Bech32 text, and translates decoding errors into key
 * errors. keyBytes and keyText are inverses for one prefix and size, and both wipe the five-bit
 * values they pass through, as these may encode a secret.
 */
#include "age/key_text.h"

#include "age/bech32.h"
#include "age/gcrypt_primitives.h"

#include <algorithm>

namespace age {

namespace {

KeyError keyErrorOf(Bech32Error error) {
    switch (error) {
    case Bech32Error::None:
        return KeyError::None;
    case Bech32Error::TooLong:
    case Bech32Error::TooShort:
        return KeyError::WrongLength;
    case Bech32Error::BadCharacter:
        return KeyError::BadCharacter;
    case Bech32Error::MixedCase:
        return KeyError::MixedCase;
    case Bech32Error::NoSeparator:
        return KeyError::WrongPrefix;
    case Bech32Error::BadChecksum:
        // Leaves the switch for the final return, which also gives a value outside the listed ones
        // a result.
        break;
    }
    return KeyError::BadChecksum;
}

} // namespace

bool hasLower(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool hasUpper(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::string> keyBytes(std::string_view text, std::string_view hrp, size_t size,
                                    KeyError& error) {
    // No limit but the key's own length: a longer text cannot be this key.
    const size_t length = hrp.size() + 1 + (size * 8 + 4) / 5 + 6;
    Bech32Decoded decoded = bech32Decode(text, std::max(length, kBech32MaxLength));
    error = keyErrorOf(decoded.error);
    if (!decoded.value) {
        return std::nullopt;
    }
    if (decoded.value->hrp != hrp) {
        error = KeyError::WrongPrefix;
        return std::nullopt;
    }
    std::vector<uint8_t>& values = decoded.value->values;
    auto bytes = fromFiveBits(values);
    wipe(values.data(), values.size());
    // Bits that do not convert to whole bytes are reported as a wrong length too. Bytes of the
    // wrong size are wiped before they are dropped.
    if (!bytes || bytes->size() != size) {
        if (bytes) {
            wipe(bytes->data(), bytes->size());
        }
        error = KeyError::WrongLength;
        return std::nullopt;
    }
    return bytes;
}

std::string keyText(std::string_view hrp, std::string_view bytes, bool upper) {
    std::vector<uint8_t> values = toFiveBits(bytes);
    std::string text = bech32Encode(hrp, values);
    wipe(values.data(), values.size());
    // Upper-casing follows the encoding because the checksum is defined over the lower-case
    // prefix; Bech32 accepts a text that is upper case throughout.
    if (upper) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    }
    return text;
}

} // namespace age
