#include "vcl/sysutils.h"

#include "codec/windows1250.h"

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
    return toWindows1250(text);
}

String platformTextToUtf8(const String& text) {
    return text;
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
    // The library resolves a wide name with the system (GetFullPathNameW),
    // "." and ".." included, so any letter survives.
    if (fileName.empty() || !isValidUtf8(fileName)) {
        return fileName;
    }
    std::error_code error;
    const std::u8string utf8(fileName.begin(), fileName.end());
    const std::filesystem::path absolute = std::filesystem::absolute(utf8, error);
    if (error) {
        return fileName;
    }
    const std::u8string result = absolute.u8string();
    return String(result.begin(), result.end());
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
