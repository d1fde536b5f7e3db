#include "vcl/sysutils.h"

#include "codec/windows1250.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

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
#ifdef _WIN32
    // The C runtime resolves the name in the ANSI code page, as it came.
    char* full = _fullpath(nullptr, fileName.c_str(), 0);
    if (!full) {
        return fileName;
    }
    String result(full);
    std::free(full);
    return result;
#else
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (error) {
        return fileName;
    }
    String result = absolute.lexically_normal().string();
    // "dir/." names the folder itself, as "dir" does.
    if (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
#endif
}

} // namespace vcl
