#include "sysutils.h"

#include "windows1250.h"

#include <cstdint>

namespace vcl {

bool isValidUtf8(const String& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = 0;
        uint32_t value = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1Fu, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0Fu, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07u, minimum = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3Fu);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string displayUtf8(const String& text) {
    return isValidUtf8(text) ? text : fromWindows1250(text);
}

std::optional<String> platformTextToAnsi(const String& text) {
#ifdef _WIN32
    // The edits give ANSI text already; converting it as UTF-8 would turn
    // a cp1250 text that happens to form UTF-8 ("ÄŤ") into other bytes.
    return text;
#else
    return toWindows1250(text);
#endif
}

} // namespace vcl
