// Text for standard error, UTF-8 with the progress line's "\r" and the
// erase-to-line-end sequence "\x1b[K". To a file or a pipe it goes as its
// bytes; on Windows a console is given the text through its wide output,
// with the erase done by the console API, so it shows the same whatever
// the console's code page and whether it knows escape sequences.
#pragma once

#include <string_view>

inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";

// Writes text at once (standard error is flushed first, so nothing
// overtakes what was written before).
void writeError(std::string_view text);
