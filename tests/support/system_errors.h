// The system's codes for a missing file and a missing folder, as the file
// seam keeps them in a cause, and a cause as a failed check prints it.
#pragma once

#include "files/file_failure.h"

#include <ostream>

#ifdef _WIN32
#include <windows.h>

constexpr SystemCode kNoSuchFile = ERROR_FILE_NOT_FOUND;
constexpr SystemCode kNoSuchFolder = ERROR_PATH_NOT_FOUND;
constexpr SystemCode kIoError = ERROR_IO_DEVICE;
constexpr SystemCode kUncommonError = ERROR_INVALID_PARAMETER; // no Czech words of its own
#else
#include <cerrno>

constexpr SystemCode kNoSuchFile = ENOENT;
constexpr SystemCode kNoSuchFolder = ENOENT;
constexpr SystemCode kIoError = EIO;
constexpr SystemCode kUncommonError = EINVAL; // no Czech words of its own
#endif

inline std::ostream& operator<<(std::ostream& out, const FileCause& cause) {
    return out << "{call " << int(cause.call) << ", refusal " << int(cause.refusal) << ", code "
               << cause.code << "}";
}
