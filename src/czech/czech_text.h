// A Czech text written once as a UTF-8 literal and kept in both forms the
// front ends need: UTF-8 for zuno-cli's terminal, Windows-1250 bytes for
// the windows. The second is made at compile time, so a letter outside
// the table below does not compile.
#pragma once

#include <cstddef>
#include <string_view>

namespace czech {

// One text in both forms; views into a CzechText that lives for the program.
struct Text {
    std::string_view utf8;
    std::string_view cp1250;
};

template <size_t N> struct CzechText {
    char utf8Bytes[N] = {};
    char cp1250Bytes[N] = {};
    size_t utf8Size = 0;
    size_t cp1250Size = 0;

    constexpr std::string_view utf8() const { return {utf8Bytes, utf8Size}; }
    constexpr std::string_view cp1250() const { return {cp1250Bytes, cp1250Size}; }
    constexpr operator Text() const { return {utf8(), cp1250()}; }
};

namespace detail {
struct Letter {
    char16_t code;
    unsigned char byte;
};
// The Czech letters of Windows-1250, and the one sign beyond ASCII that
// the texts use.
inline constexpr Letter kCzechLetters[] = {
    {u'…', 0x85}, {u'Á', 0xC1}, {u'á', 0xE1}, {u'Č', 0xC8}, {u'č', 0xE8}, {u'Ď', 0xCF},
    {u'ď', 0xEF}, {u'É', 0xC9}, {u'é', 0xE9}, {u'Ě', 0xCC}, {u'ě', 0xEC}, {u'Í', 0xCD},
    {u'í', 0xED}, {u'Ň', 0xD2}, {u'ň', 0xF2}, {u'Ó', 0xD3}, {u'ó', 0xF3}, {u'Ř', 0xD8},
    {u'ř', 0xF8}, {u'Š', 0x8A}, {u'š', 0x9A}, {u'Ť', 0x8D}, {u'ť', 0x9D}, {u'Ú', 0xDA},
    {u'ú', 0xFA}, {u'Ů', 0xD9}, {u'ů', 0xF9}, {u'Ý', 0xDD}, {u'ý', 0xFD}, {u'Ž', 0x8E},
    {u'ž', 0x9E},
};

consteval unsigned char czechByte(char16_t code) {
    for (const Letter& letter : kCzechLetters) {
        if (letter.code == code) {
            return letter.byte;
        }
    }
    throw "a letter that the designed texts may not hold";
}

// Appends utf8 (without its terminator) to both forms of text.
template <size_t N> consteval void append(CzechText<N>& text, const char8_t* utf8, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        text.utf8Bytes[text.utf8Size++] = static_cast<char>(lead);
        if (lead < 0x80) {
            text.cp1250Bytes[text.cp1250Size++] = static_cast<char>(lead);
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < size) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            text.utf8Bytes[text.utf8Size++] = static_cast<char>(next);
            const auto code = static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
            text.cp1250Bytes[text.cp1250Size++] = static_cast<char>(czechByte(code));
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < size) {
            const auto second = static_cast<unsigned char>(utf8[++i]);
            const auto third = static_cast<unsigned char>(utf8[++i]);
            text.utf8Bytes[text.utf8Size++] = static_cast<char>(second);
            text.utf8Bytes[text.utf8Size++] = static_cast<char>(third);
            const auto code = static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) |
                                                    (third & 0x3F));
            text.cp1250Bytes[text.cp1250Size++] = static_cast<char>(czechByte(code));
        } else {
            throw "only two- and three-byte UTF-8 letters are known";
        }
    }
}
} // namespace detail

template <size_t N> consteval CzechText<N> cz(const char8_t (&utf8)[N]) {
    CzechText<N> text;
    detail::append(text, utf8, N - 1);
    return text;
}

// A text and more after it: a hint that one front end adds.
template <size_t N, size_t M>
consteval CzechText<N + M - 1> cz(const CzechText<N>& first, const char8_t (&more)[M]) {
    CzechText<N + M - 1> text;
    for (size_t i = 0; i < first.utf8Size; ++i) {
        text.utf8Bytes[text.utf8Size++] = first.utf8Bytes[i];
    }
    for (size_t i = 0; i < first.cp1250Size; ++i) {
        text.cp1250Bytes[text.cp1250Size++] = first.cp1250Bytes[i];
    }
    detail::append(text, more, M - 1);
    return text;
}

} // namespace czech
