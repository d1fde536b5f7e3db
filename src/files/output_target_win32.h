// Windows only: the check an output's name passes before anything is
// written to it, for AtomicOutput::open in os_file_win32.cpp.
#pragma once

#include "files/file_failure.h"

#include <optional>
#include <string>

// A reparse point at the name (a symbolic link, a junction) counts as a
// link: followed only when it and the file it leads to are the user's own.
// name is in the wide API's form; the result is where the output lands,
// none with error set when refused.
std::optional<std::wstring> landingOf(const std::wstring& name, FileCause& error);
