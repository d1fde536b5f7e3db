#include "vcl/platform.h"

#include "codec/utf16.h"

#include <cstdlib>

namespace vcl {

namespace platform {

String runningExecutable() {
    // The C runtime's ANSI copy, for a program without windows; zuno.exe's
    // main replaces it with the wide name as UTF-8 (the model stays blind
    // to the system's interfaces).
    return _pgmptr ? String(_pgmptr) : String();
}

std::filesystem::path nativeName(const String& fileName) {
    if (!isValidUtf8(fileName)) {
        return {};
    }
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

bool streamOpensFolder(const String&) {
    return false;
}

} // namespace platform

String ExtractFileDir(const String& fileName) {
    const size_t slash = fileName.find_last_of("\\/:");
    if (slash == String::npos) {
        return "";
    }
    // "C:\\", "C:" and "\\" keep their root.
    const bool root = slash == 0 || fileName[slash] == ':' || (slash == 2 && fileName[1] == ':');
    return fileName.substr(0, root ? slash + 1 : slash);
}

String environmentVariable(const String& name) {
    const std::u16string wideName = utf16FromUtf8(name);
    const wchar_t* value = _wgetenv(reinterpret_cast<const wchar_t*>(wideName.c_str()));
    return value ? utf8FromUtf16(reinterpret_cast<const char16_t*>(value)) : "";
}

} // namespace vcl
