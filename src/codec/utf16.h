// UTF-8 and UTF-16, the text of the Windows API, both ways: names and typed
// text cross the wide functions through here, on every system the same.
#pragma once

#include <string>
#include <string_view>

// Bytes that are not UTF-8 become U+FFFD, one for each byte (test with
// isValidUtf8 first where that must be refused).
std::u16string utf16FromUtf8(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);
