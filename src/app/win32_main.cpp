// zuno.exe: the program's windows on the Win32 backend.
#include "vcl/win32/win32_api.h"

#include "app/app_assets.h"
#include "app/program_info.h"
#include "app/win32_running.h"
#include "codec/utf16.h"
#include "ui/Project1.h"
#include "vcl/win32/win32_backend.h"
#include "vcl/win32/win32_text.h"

#include "vcl/forms.h"

namespace {

// A windowed program has no console of its own: the text goes where its
// standard output was sent (UTF-8), else to the console it was started
// from. False when there is neither or the write fails.
bool print(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out && out != INVALID_HANDLE_VALUE && !GetConsoleMode(out, &mode)) {
        DWORD written = 0;
        return WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) &&
               written == text.size();
    }
    if (!out || out == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
            return false;
        }
        out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            return false;
        }
    }
    const std::u16string wide = utf16FromUtf8(text);
    DWORD written = 0;
    return WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr);
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    // Read wide, so a name outside the ANSI code page arrives whole.
    const std::vector<vcl::String> commandLine = vcl::win32::commandLineUtf8();
    if (const auto info = programInfo(commandLine.size() > 1 ? commandLine[1] : "")) {
        return print(*info) ? 0 : 1;
    }
    announceRunning();
    vcl::setCommandLine(commandLine);
    vcl::Application->setExeName(vcl::win32::executablePath());
    registerProgramAssets();
    vcl::win32::Win32Backend backend;
    vcl::setBackend(&backend);
    const int result = zunoMain();
    vcl::setBackend(nullptr);
    return result;
}
