#include "vcl/sysutils.h"

#include "codec/utf16.h"
#include "codec/windows1250.h"
#include "files/absolute_name.h"

#include <cstdlib>

#include <string_view>

namespace vcl {

bool isValidUtf8(const String& text) {
    return ::isValidUtf8(std::string_view(text));
}

std::string displayUtf8(const String& text) {
    return isValidUtf8(text) ? text : fromWindows1250(text);
}

std::optional<String> platformTextToAnsi(const String& text) {
    return toWindows1250(text);
}

namespace {
std::vector<String>& commandLine() {
    static std::vector<String> arguments;
    return arguments;
}
} // namespace

void setCommandLine(std::vector<String> arguments) {
    commandLine() = std::move(arguments);
}

int ParamCount() {
    return commandLine().empty() ? 0 : static_cast<int>(commandLine().size()) - 1;
}

String ParamStr(int index) {
    const auto& arguments = commandLine();
    return index >= 0 && static_cast<size_t>(index) < arguments.size() ? arguments[index] : "";
}

String ExpandFileName(const String& fileName) {
    return absoluteName(fileName);
}

String ExtractFileDir(const String& fileName) {
#ifdef _WIN32
    const size_t slash = fileName.find_last_of("\\/:");
    // "C:\\", "C:" and "\\" keep their root.
    const bool root = slash != String::npos &&
                      (slash == 0 || fileName[slash] == ':' || (slash == 2 && fileName[1] == ':'));
#else
    const size_t slash = fileName.rfind('/');
    const bool root = slash == 0;
#endif
    if (slash == String::npos) {
        return "";
    }
    return fileName.substr(0, root ? slash + 1 : slash);
}

String environmentVariable(const String& name) {
#ifdef _WIN32
    const std::u16string wideName = utf16FromUtf8(name);
    const wchar_t* value = _wgetenv(reinterpret_cast<const wchar_t*>(wideName.c_str()));
    return value ? utf8FromUtf16(reinterpret_cast<const char16_t*>(value)) : "";
#else
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
#endif
}

} // namespace vcl
