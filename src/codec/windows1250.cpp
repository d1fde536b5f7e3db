/*
 * Maps between UTF-8 and Windows-1250 through one table of the upper 128 bytes, read by index when
 * decoding and searched when encoding. ASCII passes through unchanged both ways. The string
 * versions allocate for the worst case, let the buffer versions fill the memory, then cut it to
 * the size returned.
 */
#include "codec/windows1250.h"

#include "codec/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using codec::decodeUtf8;
using codec::kInvalid;

// Code points of the bytes 0x80..0xFF (Microsoft's cp1250); 0 where the
// code page has no character.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Searches the table in order, as encoding has no reverse index. ASCII, including zero, returns
// before the search, so the 0 entries that mark unused bytes can never match. For example 0x0160
// is found at index 10 and becomes 0x8A.
std::optional<char> encodeChar(char32_t c) {
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        // pos moves only on success, and the first failure ends the loop, so it always terminates.
        // Empty text is valid.
        if (decodeUtf8(text, pos) == kInvalid) {
            return false;
        }
    }
    return true;
}

std::optional<size_t> toWindows1250(std::string_view text, char* out) {
    // Validate all of it first: bytes that are not UTF-8 are a password in
    // some 8-bit code page already, whatever characters come before them.
    if (!isValidUtf8(text)) {
        std::copy(text.begin(), text.end(), out);
        return text.size();
    }
    size_t size = 0;
    for (size_t pos = 0; pos < text.size();) {
        // The check above has ruled out kInvalid, so pos advances on each pass. Each character
        // takes at least one byte of text and gives exactly one here, so text.size() bytes of room
        // suffice.
        const auto byte = encodeChar(decodeUtf8(text, pos));
        if (!byte) {
            // Characters before this one are already in out, so its content is only a partial
            // result when the return is empty.
            return std::nullopt;
        }
        out[size++] = *byte;
    }
    return size;
}

std::optional<std::string> toWindows1250(std::string_view text) {
    std::string out(text.size(), '\0');
    const auto size = toWindows1250(text, out.data());
    if (!size) {
        return std::nullopt;
    }
    out.resize(*size);
    return out;
}

size_t fromWindows1250(std::string_view bytes, char* out) {
    size_t size = 0;
    for (const char b : bytes) {
        const auto byte = static_cast<uint8_t>(b);
        if (byte < 0x80) {
            out[size++] = b;
            continue;
        }
        // Every letter of the high half is below U+10000: two or three bytes.
        const char32_t c = kHighHalf[byte - 0x80] == 0 ? char32_t{0xFFFD} : kHighHalf[byte - 0x80];
        // Byte 0x8A is 0x0160, below 0x800, and gives C5 A0. Byte 0x80 is 0x20AC and takes the
        // longer form, E2 82 AC. Both branches leave the final six bits to the shared line after
        // them.
        if (c < 0x800) {
            out[size++] = static_cast<char>(0xC0 | (c >> 6));
        } else {
            out[size++] = static_cast<char>(0xE0 | (c >> 12));
            out[size++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        out[size++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return size;
}

std::string fromWindows1250(std::string_view bytes) {
    // Three bytes per input byte is the worst case, reached by characters from 0x800 up and by
    // U+FFFD.
    std::string out(3 * bytes.size(), '\0');
    out.resize(fromWindows1250(bytes, out.data()));
    return out;
}

bool isWindows1250(std::string_view bytes) {
    for (const char b : bytes) {
        const auto byte = static_cast<uint8_t>(b);
        if (byte >= 0x80 && kHighHalf[byte - 0x80] == 0) {
            return false;
        }
    }
    return true;
}
