// What the model asks of the system it runs on, declared once for both;
// platform_posix.cpp and platform_win32.cpp answer (ExtractFileDir and
// environmentVariable of sysutils.h are realised there too).
#pragma once

#include "vcl/sysutils.h"

#include <filesystem>

namespace vcl::platform {

// The running program's file name; "" when the system does not tell it.
String runningExecutable();

// A UTF-8 file name as the standard library's path: on Windows a narrow
// name would be read in the ANSI code page, so it goes as a wide one.
// Empty on Windows for bytes that are not UTF-8, which no name there is.
std::filesystem::path nativeName(const String& fileName);

// True for a folder that a file stream would open as if it were a file:
// POSIX opens one, Windows refuses it by itself.
bool streamOpensFolder(const String& fileName);

} // namespace vcl::platform
