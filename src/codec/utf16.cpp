/*
 * Turns UTF-8 into UTF-16 and back, one scalar value at a time. Toward UTF-16, the buffer version
 * does the work and the string version trims an oversized buffer to the count it returns. Toward
 * UTF-8, the size is measured first and the text written second, both through the same walk, so
 * the two passes agree on each replacement.
 */
#include "codec/utf16.h"

#include "codec/utf8.h"

namespace {

// Each scalar value of a UTF-16 text, a lone surrogate as U+FFFD.
template <class Step> void forEachScalar(std::u16string_view utf16, Step step) {
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i consumes the
            // low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        step(c);
    }
}

} // namespace

size_t utf16FromUtf8(std::string_view utf8, char16_t* out, bool strict) {
    char16_t* next = out;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = codec::decodeUtf8(utf8, pos);
        if (c == codec::kInvalid) {
            if (strict) {
                return kNotUtf8;
            }
            c = 0xFFFD;
            // A failed decode leaves pos where it was, so without this step the loop would never
            // end.
            ++pos;
        }
        if (c >= 0x10000) {
            // 0x1F600 leaves 0xF600: the top ten bits give D83D, the low ten DE00.
            c -= 0x10000;
            *next++ = static_cast<char16_t>(0xD800 + (c >> 10));
            c = 0xDC00 + (c & 0x3FF);
        }
        *next++ = static_cast<char16_t>(c);
    }
    return size_t(next - out);
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out(utf8.size(), u'\0'); // never more units than bytes
    out.resize(utf16FromUtf8(utf8, out.data(), false));
    return out;
}

size_t utf8SizeOf(std::u16string_view utf16) {
    size_t size = 0;
    forEachScalar(utf16, [&size](char32_t c) { size += codec::utf8Length(c); });
    return size;
}

void utf8FromUtf16(std::u16string_view utf16, char* out) {
    forEachScalar(utf16, [&out](char32_t c) { out += codec::encodeUtf8(c, out); });
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out(utf8SizeOf(utf16), '\0');
    utf8FromUtf16(utf16, out.data());
    return out;
}
