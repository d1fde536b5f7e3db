// The text header of an age file: the version line, the stanzas, and the
// MAC line. Parsing is strict, as every reader of the format must be: a
// header that two readers could take differently is refused.
#pragma once

#include "engine/byte_io.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace age {

inline constexpr std::string_view kVersionLine = "age-encryption.org/v1\n";
inline constexpr size_t kMacSize = 32;

struct Stanza {
    std::vector<std::string> args; // args[0] is the stanza's type
    std::string body;              // decoded
};

struct Header {
    std::vector<Stanza> stanzas;
    std::string macInput; // the header's bytes up to and including "---"
    std::string mac;      // decoded, kMacSize bytes
};

// text: the whole header, its final line end included. Empty when it is
// malformed.
std::optional<Header> parseHeader(std::string_view text);

// The bytes up to and including "---", for the MAC; the caller appends
// " " + base64(mac) + "\n".
std::string formatHeader(const std::vector<Stanza>& stanzas);

enum class HeaderRead { Ok, Malformed, ReadFailed };

// Reads from source up to the end of the MAC line into header; bytes read
// past it are left in rest. Malformed when the source ends first or the
// header grows past any sensible size.
HeaderRead readHeader(ByteSource& source, std::string& header, std::string& rest);

} // namespace age
