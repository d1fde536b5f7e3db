// The text header of an age file: the version line, the stanzas, and the
// MAC line. Parsing is strict, as every reader of the format must be: a
// header that two readers could take differently is refused.
#pragma once

#include "files/byte_io.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace age {

inline constexpr std::string_view kVersionLine = "age-encryption.org/v1\n";
inline constexpr size_t kMacSize = 32;
// The largest header read or written, its MAC line included. The reader
// holds a header whole while it parses it, and beside it what the
// stanzas decode to, so this bounds what a header costs in memory: a few
// times this, well within a 32-bit process, and far past any file of
// real recipients (one X25519 stanza takes 98 bytes).
inline constexpr size_t kMaxHeaderSize = size_t{64} << 20;
// " " + base64(mac) + "\n", after the "---" that formatHeader ends with.
inline constexpr size_t kMacLineTail = 1 + 43 + 1;

struct Stanza {
    std::vector<std::string> args; // args[0] is the stanza's type
    std::string body;              // decoded
};

struct Header {
    std::vector<Stanza> stanzas;
    std::string_view macInput; // the text's bytes up to and including "---"
    std::string mac;           // decoded, kMacSize bytes
};

// text: the whole header, its final line end included; it must outlive
// the result, which points into it. Empty when it is malformed.
std::optional<Header> parseHeader(std::string_view text);

// The bytes up to and including "---", for the MAC; the caller appends
// " " + base64(mac) + "\n".
std::string formatHeader(const std::vector<Stanza>& stanzas);
// The bytes formatHeader gives for stanza.
size_t formattedSize(const Stanza& stanza);

enum class HeaderRead { Ok, Malformed, ReadFailed };

// Reads from source up to the end of the MAC line into header; bytes read
// past it are left in rest. Malformed when the source ends first or the
// header grows past kMaxHeaderSize.
HeaderRead readHeader(ByteSource& source, std::string& header, std::string& rest);

} // namespace age
