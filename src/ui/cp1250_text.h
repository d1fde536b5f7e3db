// Designed texts are written as UTF-8 literals and stored as Windows-1250
// bytes, converted at compile time (czech/czech_text.h); a letter outside
// its table does not compile.
#pragma once

#include "czech/czech_text.h"
#include "vcl/sysutils.h"

#include <cstddef>

namespace ui {

template <size_t N> struct Cp1250Text {
    czech::CzechText<N> text;

    operator vcl::String() const { return vcl::String(text.cp1250()); }
};

template <size_t N> consteval Cp1250Text<N> cz(const char8_t (&utf8)[N]) {
    return {czech::cz(utf8)};
}

// A text that zuno-cli shows as well, from its one home.
template <size_t N> consteval Cp1250Text<N> cz(const czech::CzechText<N>& text) {
    return {text};
}

} // namespace ui
