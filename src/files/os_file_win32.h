// Windows only, for the platform files that call the wide API themselves
// (here and in the command line's *_win32.cpp): names and texts are UTF-8
// everywhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 and the system's UTF-16. None for text that is not UTF-8 or holds a
// zero byte; a lone surrogate in the wide text becomes U+FFFD.
std::optional<std::wstring> toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);
