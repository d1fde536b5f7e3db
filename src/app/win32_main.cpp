// zuno.exe: the program's windows on the Win32 backend.
#include "vcl/win32/win32_api.h"

#include "app/app_assets.h"
#include "ui/Project1.h"
#include "vcl/win32/win32_backend.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    // The C runtime splits the ANSI command line as a console program's.
    vcl::setCommandLine({__argv, __argv + __argc});
    registerProgramAssets();
    vcl::win32::Win32Backend backend;
    vcl::setBackend(&backend);
    const int result = zunoMain();
    vcl::setBackend(nullptr);
    return result;
}
