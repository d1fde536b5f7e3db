/*
 * Turns bytes into base64 text and back, with or without padding as the caller asks. Encoding
 * splits three bytes into four 6-bit indexes into kAlphabet. Decoding looks each character up in
 * kValues, the reverse table built from it at compile time, and shifts the bits through a small
 * accumulator.
 */
#include "age/base64.h"

#include <array>
#include <cstdint>

namespace age {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeValues() {
    std::array<int8_t, 256> values{};
    // -1 marks a character outside the alphabet. "=" is one of them, so padding left in the text
    // fails the lookup.
    values.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return values;
}

constexpr std::array<int8_t, 256> kValues = makeValues();

} // namespace

std::string base64Encode(std::string_view bytes, bool padded) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const uint32_t group = uint32_t(uint8_t(bytes[at])) << 16 |
                               uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) {
            text += kAlphabet[(group >> shift) & 63];
        }
    }
    const size_t rest = bytes.size() - at;
    if (rest > 0) {
        uint32_t group = uint32_t(uint8_t(bytes[at])) << 16;
        if (rest == 2) {
            group |= uint32_t(uint8_t(bytes[at + 1])) << 8;
        }
        // One byte left over gives two characters: "M" is 77, so the indexes are 19 and 16 and the
        // padded text is "TQ==".
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        if (rest == 2) {
            text += kAlphabet[(group >> 6) & 63];
        }
        if (padded) {
            text.append(3 - rest, '=');
        }
    }
    return text;
}

std::optional<std::string> base64Decode(std::string_view text, bool padded) {
    if (padded) {
        if (text.size() % 4 != 0) {
            return std::nullopt;
        }
        const size_t pads = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
        text.remove_suffix(pads);
    }
    // A lone character after whole groups carries only 6 bits: no byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int8_t value = kValues[static_cast<uint8_t>(c)];
        if (value < 0) {
            return std::nullopt;
        }
        // Older bits may run off the top of the word, since at most the lowest 12 are still in
        // use.
        bits = bits << 6 | uint32_t(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // What is left over must be zero bits, or another text means the same.
    if ((bits & ((1u << held) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace age
