// Windows only: writeError's console part, for the tests that drive it.
#pragma once

#include "cli/console.h"

// The console part of writeError, for a console output handle (a HANDLE):
// false when it is not a console, and nothing is written.
bool writeToConsole(void* console, std::string_view text);
