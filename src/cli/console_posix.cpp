#include "cli/console.h"

#include <cstdio>

// Terminals take UTF-8 and the escape sequence as they are.
void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
