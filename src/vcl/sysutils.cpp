#include "sysutils.h"

#include "windows1250.h"

#include <string_view>

namespace vcl {

bool isValidUtf8(const String& text) {
    return ::isValidUtf8(std::string_view(text));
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

String platformTextToUtf8(const String& text) {
#ifdef _WIN32
    return fromWindows1250(text);
#else
    return text;
#endif
}

} // namespace vcl
