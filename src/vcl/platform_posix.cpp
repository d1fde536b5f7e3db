/*
 * Answers from the standard library and /proc; the filesystem queries take an error_code, so a
 * failure comes back as an empty string or false instead of an exception.
 */
#include "vcl/platform.h"

#include <cstdlib>
#include <system_error>

namespace vcl {

namespace platform {

String runningExecutable() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? String() : path.string();
}

std::filesystem::path nativeName(const String& fileName) {
    return std::filesystem::path(fileName);
}

bool streamOpensFolder(const String& fileName) {
    std::error_code error;
    return std::filesystem::is_directory(fileName, error);
}

} // namespace platform

String ExtractFileDir(const String& fileName) {
    const size_t slash = fileName.rfind('/');
    if (slash == String::npos) {
        return "";
    }
    // A file directly under the root keeps the slash: "/a" gives "/", while "/usr/a" gives "/usr".
    return fileName.substr(0, slash == 0 ? slash + 1 : slash);
}

String environmentVariable(const String& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

} // namespace vcl
