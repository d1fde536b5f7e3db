// Password text to key bytes. Characters become Windows-1250 bytes, so a
// Czech password gives the same key as on a Czech Windows; ASCII stays as
// it is; text that is not valid UTF-8 is taken as bytes already.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Empty when the text holds a character that Windows-1250 cannot hold.
std::optional<std::string> toWindows1250(std::string_view text);

// True when text is well-formed UTF-8 (ASCII included).
bool isValidUtf8(std::string_view text);

// Windows-1250 bytes to UTF-8; bytes with no character become U+FFFD.
std::string fromWindows1250(std::string_view bytes);

// The same two conversions into a buffer the caller holds (a password's,
// which it wipes), with no copy of their own: out takes text.size() bytes
// for toWindows1250 and 3 * bytes.size() for fromWindows1250. The result
// is how many were written.
std::optional<size_t> toWindows1250(std::string_view text, char* out);
size_t fromWindows1250(std::string_view bytes, char* out);

// True when every byte is a character of Windows-1250: 0x81, 0x83, 0x88,
// 0x90 and 0x98 are none, so text holding them is in some other code page.
bool isWindows1250(std::string_view bytes);
