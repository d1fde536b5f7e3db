// `zuno --help` and `zuno --version`: what the program prints instead of
// opening its window, as desktop programs do for these two options.
#pragma once

#include <optional>
#include <string>

// The text (UTF-8, ending in a line end) for the first argument when it is
// one of the two options; nothing otherwise, and the window opens.
std::optional<std::string> programInfo(const std::string& firstArgument);
