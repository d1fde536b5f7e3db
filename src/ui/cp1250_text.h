// Designed texts are written as UTF-8 literals and stored as Windows-1250
// bytes, converted at compile time; a letter outside the table below does
// not compile.
#pragma once

#include "vcl/sysutils.h"

#include <cstddef>

namespace ui {

template <size_t N> struct Cp1250Text {
    char bytes[N] = {};
    size_t size = 0;

    operator vcl::String() const { return vcl::String(bytes, size); }
};

namespace detail {
struct Letter {
    char16_t code;
    unsigned char byte;
};
// The Czech letters of Windows-1250.
inline constexpr Letter kCzechLetters[] = {
    {u'Á', 0xC1}, {u'á', 0xE1}, {u'Č', 0xC8}, {u'č', 0xE8}, {u'Ď', 0xCF}, {u'ď', 0xEF},
    {u'É', 0xC9}, {u'é', 0xE9}, {u'Ě', 0xCC}, {u'ě', 0xEC}, {u'Í', 0xCD}, {u'í', 0xED},
    {u'Ň', 0xD2}, {u'ň', 0xF2}, {u'Ó', 0xD3}, {u'ó', 0xF3}, {u'Ř', 0xD8}, {u'ř', 0xF8},
    {u'Š', 0x8A}, {u'š', 0x9A}, {u'Ť', 0x8D}, {u'ť', 0x9D}, {u'Ú', 0xDA}, {u'ú', 0xFA},
    {u'Ů', 0xD9}, {u'ů', 0xF9}, {u'Ý', 0xDD}, {u'ý', 0xFD}, {u'Ž', 0x8E}, {u'ž', 0x9E},
};

consteval unsigned char czechByte(char16_t code) {
    for (const Letter& letter : kCzechLetters) {
        if (letter.code == code) {
            return letter.byte;
        }
    }
    throw "a letter that the designed texts may not hold";
}
} // namespace detail

template <size_t N> consteval Cp1250Text<N> cz(const char8_t (&utf8)[N]) {
    Cp1250Text<N> text;
    for (size_t i = 0; i + 1 < N; ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            text.bytes[text.size++] = static_cast<char>(lead);
        } else if ((lead & 0xE0) == 0xC0 && i + 2 < N) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            const auto code = static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
            text.bytes[text.size++] = static_cast<char>(detail::czechByte(code));
        } else {
            throw "only two-byte UTF-8 letters are known";
        }
    }
    return text;
}

} // namespace ui
