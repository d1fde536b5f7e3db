// Why a file could not be opened or written, as zuno-cli tells it after a
// message: Czech words for the common reasons, the system's own otherwise.
#pragma once

#include "files/file_failure.h"

#include <string>

// Empty when the failure names no reason (FileFailure::None, or error 0
// for anything but an output that would be the input).
std::string causeOf(const FileFailure& failure);
