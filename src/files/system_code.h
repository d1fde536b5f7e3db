// The system's own code for a failed call, in the type the platform gives
// it: errno's int on POSIX, GetLastError()'s DWORD on Windows (os_file_win32.cpp
// holds it to DWORD, so that this header needs no <windows.h>).
#pragma once

#ifdef _WIN32
using SystemCode = unsigned long;
#else
using SystemCode = int;
#endif
