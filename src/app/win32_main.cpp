// zuno.exe: the program's windows on the Win32 backend.
#include "vcl/win32/win32_api.h"

#include "app/app_assets.h"
#include "ui/Project1.h"
#include "vcl/win32/win32_backend.h"
#include "vcl/win32/win32_text.h"

#include "vcl/forms.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    // Read wide, so a name outside the ANSI code page arrives whole.
    vcl::setCommandLine(vcl::win32::commandLineUtf8());
    vcl::Application->setExeName(vcl::win32::executablePath());
    registerProgramAssets();
    vcl::win32::Win32Backend backend;
    vcl::setBackend(&backend);
    const int result = zunoMain();
    vcl::setBackend(nullptr);
    return result;
}
