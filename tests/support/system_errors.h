// The system's codes for a missing file and a missing folder, as the file
// seam keeps them in error().
#pragma once

#ifdef _WIN32
#include <windows.h>

constexpr int kNoSuchFile = ERROR_FILE_NOT_FOUND;
constexpr int kNoSuchFolder = ERROR_PATH_NOT_FOUND;
constexpr int kIoError = ERROR_IO_DEVICE;
#else
#include <cerrno>

constexpr int kNoSuchFile = ENOENT;
constexpr int kNoSuchFolder = ENOENT;
constexpr int kIoError = EIO;
#endif
