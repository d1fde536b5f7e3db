/*
 * Checks and converts text through the codec helpers, and keeps one process-wide command line,
 * empty until setCommandLine replaces it.
 */
#include "vcl/sysutils.h"

#include "codec/windows1250.h"
#include "files/absolute_name.h"

#include <string_view>

namespace vcl {

bool isValidUtf8(const String& text) {
    // Unqualified, the name would find this function's own overload.
    return ::isValidUtf8(std::string_view(text));
}

std::string displayUtf8(const String& text) {
    // A lone byte E8, "č" in Windows-1250, is malformed UTF-8 and so gets converted.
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
    // Three stored strings give 2; an empty list gives 0, not -1.
    return commandLine().empty() ? 0 : static_cast<int>(commandLine().size()) - 1;
}

String ParamStr(int index) {
    const auto& arguments = commandLine();
    return index >= 0 && static_cast<size_t>(index) < arguments.size() ? arguments[index] : "";
}

String ExpandFileName(const String& fileName) {
    return absoluteName(fileName);
}

} // namespace vcl
