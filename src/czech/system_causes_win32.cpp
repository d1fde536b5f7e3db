/*
 * Puts Windows error codes into Czech phrases, or into the system's own words, and describes a
 * file's owner by number alone.
 */
#include "czech/system_causes.h"

#include "codec/utf16.h"

#include <windows.h>

namespace czech {

const char* systemCauseText(SystemCode code, bool output) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        // When writing, the missing thing is the folder, so the answer is the same as for
        // ERROR_PATH_NOT_FOUND below.
        return output ? "složka neexistuje" : "soubor neexistuje";
    case ERROR_PATH_NOT_FOUND:
        return "složka neexistuje";
    case ERROR_ACCESS_DENIED:
        return "přístup odepřen";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "soubor používá jiný program";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "soubor už existuje";
    case ERROR_WRITE_PROTECT:
        return "disk je chráněn proti zápisu";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "disk je plný";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "neplatné jméno souboru";
    case ERROR_FILENAME_EXCED_RANGE:
        return "jméno je příliš dlouhé";
    case ERROR_NOT_READY:
        return "zařízení není připraveno";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "roura byla uzavřena";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "nedostatek paměti";
    default:
        return nullptr;
    }
}

std::string systemWords(SystemCode code) {
    wchar_t* text = nullptr;
    // With the allocate flag the system stores the address of its own buffer in text, hence the
    // cast of a pointer to a pointer. Inserts are ignored because no arguments are passed for
    // placeholders such as %1.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8;
    if (length > 0 && text != nullptr) {
        utf8 = utf8FromUtf16(std::u16string(text, text + length));
    }
    // The buffer belongs to the caller and is freed only after the copy above. If the call failed,
    // text is still null, which LocalFree accepts.
    LocalFree(text);
    // System messages usually end in a full stop and a line break, which would break the sentence
    // around them: "Access is denied.\r\n" becomes "Access is denied".
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ' ||
                             utf8.back() == '.')) {
        utf8.pop_back();
    }
    // The number stands in when there is no message or trimming left nothing, so the result is
    // never empty: code 1234 gives "chyba 1234".
    return utf8.empty() ? "chyba " + std::to_string(code) : utf8;
}

std::string ownerText(int64_t uid) {
    if (uid < 0) {
        return "";
    }
    std::string text = "uid " + std::to_string(uid);
    return " (" + text + ")";
}

} // namespace czech
