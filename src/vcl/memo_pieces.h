// Where a memo's text is cut into the pieces the backends hand their
// control one at a time, so the first screen need not wait for the rest.
#pragma once

#include <cstddef>
#include <string_view>

namespace vcl {

// Where the piece that starts at from ends: after its last line end, or
// after the first one beyond it when a line is longer than a piece.
inline size_t memoPieceEnd(std::string_view text, size_t from, size_t piece) {
    if (text.size() - from <= piece) {
        return text.size();
    }
    size_t lineEnd = text.rfind('\n', from + piece - 1);
    if (lineEnd == std::string_view::npos || lineEnd < from) {
        lineEnd = text.find('\n', from + piece);
    }
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

} // namespace vcl
