// Bech32 as BIP 173 defines it (the original checksum, not Bech32m): the
// text form of age's keys. Decoding is strict; encoding gives lower case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace age {

enum class Bech32Error {
    None,
    TooLong,      // over the length limit (BIP 173's 90 characters)
    BadCharacter, // outside 33..126, or outside the data alphabet
    MixedCase,    // upper and lower case letters together
    NoSeparator,  // no "1", or nothing before it
    TooShort,     // fewer than six characters after the separator
    BadChecksum,
};

struct Bech32 {
    std::string hrp;             // the human-readable part, in lower case
    std::vector<uint8_t> values; // the data part's 5-bit values, checksum left off
};

struct Bech32Decoded {
    std::optional<Bech32> value; // set when error is None
    Bech32Error error = Bech32Error::None;
};

inline constexpr size_t kBech32MaxLength = 90;
inline constexpr size_t kBech32NoLimit = size_t(-1);

// age's keys have no length limit: its post-quantum keys run to thousands
// of characters.
Bech32Decoded bech32Decode(std::string_view text, size_t maxLength = kBech32MaxLength);

// hrp in lower case; values of 5 bits each.
std::string bech32Encode(std::string_view hrp, const std::vector<uint8_t>& values);

// Bytes as 5-bit values, the last one padded with zero bits.
std::vector<uint8_t> toFiveBits(std::string_view bytes);
// Back to bytes; empty when the padding is more than 4 bits or not zero.
std::optional<std::string> fromFiveBits(const std::vector<uint8_t>& values);

} // namespace age
