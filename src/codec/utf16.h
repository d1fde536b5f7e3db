// UTF-8 and UTF-16, the text of the Windows API, both ways: names and typed
// text cross the wide functions through here, on every system the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes that are not UTF-8 become U+FFFD, one for each byte (test with
// isValidUtf8 first where that must be refused).
std::u16string utf16FromUtf8(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);

// The same into memory the caller holds (a text that must be wiped when
// it goes): out has room for utf8.size() units, and the units written are
// returned. Strict, the first bytes that are not UTF-8 give npos instead.
inline constexpr size_t kNotUtf8 = std::string_view::npos;
size_t utf16FromUtf8(std::string_view utf8, char16_t* out, bool strict);
// out has room for utf8SizeOf(utf16) bytes; all of them are written.
size_t utf8SizeOf(std::u16string_view utf16);
void utf8FromUtf16(std::u16string_view utf16, char* out);
