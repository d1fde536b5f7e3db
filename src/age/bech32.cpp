/*
 * Converts between Bech32 text and a lower-case prefix with a list of 5-bit values, and between
 * such values and bytes. Decoding checks length, characters and case first, then splits the text,
 * maps the data part through the alphabet and verifies the checksum before cutting it off.
 * Encoding runs the same checksum over the same expanded input. Neither direction packs bits
 * itself: a caller with bytes runs toFiveBits before encoding and fromFiveBits after decoding.
 */
#include "age/bech32.h"

#include "age/gcrypt_primitives.h"

#include <array>

namespace age {

namespace {

constexpr std::string_view kAlphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr size_t kChecksumLength = 6;

// Keeps a 30-bit remainder: each step shifts in one 5-bit value, and the five bits pushed out at
// the top select which generators are folded back in.
uint32_t polymod(const std::vector<uint8_t>& values) {
    constexpr std::array<uint32_t, 5> kGenerator = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd,
                                                    0x2a1462b3};
    uint32_t check = 1;
    for (const uint8_t value : values) {
        const uint32_t top = check >> 25;
        check = ((check & 0x1ffffff) << 5) ^ value;
        for (size_t i = 0; i < kGenerator.size(); ++i) {
            if ((top >> i) & 1) {
                check ^= kGenerator[i];
            }
        }
    }
    return check;
}

// The part the checksum covers: the hrp's high bits, a zero, its low bits.
std::vector<uint8_t> expanded(std::string_view hrp, const std::vector<uint8_t>& values) {
    // For "age" the prefix becomes 3, 3, 3, 0, 1, 7, 5, ahead of the values.
    std::vector<uint8_t> all;
    for (const char c : hrp) {
        all.push_back(uint8_t(c) >> 5);
    }
    all.push_back(0);
    for (const char c : hrp) {
        all.push_back(uint8_t(c) & 31);
    }
    all.insert(all.end(), values.begin(), values.end());
    return all;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

Bech32Error checkCharacters(std::string_view text) {
    bool upper = false;
    bool low = false;
    for (const char c : text) {
        if (uint8_t(c) < 33 || uint8_t(c) > 126) {
            return Bech32Error::BadCharacter;
        }
        upper = upper || (c >= 'A' && c <= 'Z');
        low = low || (c >= 'a' && c <= 'z');
    }
    return upper && low ? Bech32Error::MixedCase : Bech32Error::None;
}

} // namespace

Bech32Decoded bech32Decode(std::string_view text, size_t maxLength) {
    if (text.size() > maxLength) {
        return {std::nullopt, Bech32Error::TooLong};
    }
    if (const Bech32Error error = checkCharacters(text); error != Bech32Error::None) {
        return {std::nullopt, error};
    }
    // The last '1' separates, because the prefix may hold a '1' itself while the data alphabet has
    // none.
    const size_t separator = text.rfind('1');
    if (separator == std::string_view::npos || separator == 0) {
        return {std::nullopt, Bech32Error::NoSeparator};
    }
    if (text.size() - separator - 1 < kChecksumLength) {
        return {std::nullopt, Bech32Error::TooShort};
    }
    Bech32 decoded;
    for (const char c : text.substr(0, separator)) {
        decoded.hrp += lower(c);
    }
    for (const char c : text.substr(separator + 1)) {
        const size_t value = kAlphabet.find(lower(c));
        if (value == std::string_view::npos) {
            return {std::nullopt, Bech32Error::BadCharacter};
        }
        decoded.values.push_back(uint8_t(value));
    }
    // The values still include the six checksum ones here, which bring the remainder to exactly 1.
    if (polymod(expanded(decoded.hrp, decoded.values)) != 1) {
        return {std::nullopt, Bech32Error::BadChecksum};
    }
    decoded.values.resize(decoded.values.size() - kChecksumLength);
    return {std::move(decoded), Bech32Error::None};
}

std::string bech32Encode(std::string_view hrp, const std::vector<uint8_t>& values) {
    std::vector<uint8_t> all = expanded(hrp, values);
    // Six zeros stand where the checksum will go; the XOR with 1 below makes the decoder's
    // remainder come out as 1.
    all.resize(all.size() + kChecksumLength, 0);
    const uint32_t check = polymod(all) ^ 1;
    wipe(all.data(), all.size()); // a secret key's values, perhaps
    std::string text(hrp);
    text += '1';
    for (const uint8_t value : values) {
        // Each value must be below 32, as the index is not checked.
        text += kAlphabet[value];
    }
    for (size_t i = 0; i < kChecksumLength; ++i) {
        // The highest five bits go first.
        text += kAlphabet[(check >> (5 * (kChecksumLength - 1 - i))) & 31];
    }
    return text;
}

// The byte 0xff gives 31, then its three leftover bits are shifted up by two to give 28.
std::vector<uint8_t> toFiveBits(std::string_view bytes) {
    std::vector<uint8_t> values;
    uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | uint8_t(c);
        for (held += 8; held >= 5; held -= 5) {
            values.push_back(uint8_t((bits >> (held - 5)) & 31));
        }
    }
    if (held > 0) {
        values.push_back(uint8_t((bits << (5 - held)) & 31));
    }
    return values;
}

std::optional<std::string> fromFiveBits(const std::vector<uint8_t>& values) {
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (const uint8_t value : values) {
        bits = (bits << 5) | value;
        held += 5;
        if (held >= 8) {
            held -= 8;
            bytes += char((bits >> held) & 0xff);
        }
    }
    // From 31, 28 comes 0xff with two zero bits left, which passes; 31, 29 leaves a set bit and is
    // refused. Five or more bits left mean a surplus value.
    if (held > 4 || (bits & ((1u << held) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace age
