#include "terminal.h"

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace {

UINT savedOutputCp = 0;

// The input mode to give back when Ctrl+C ends the program at a prompt:
// the console outlives the process, and echo must not stay off.
DWORD promptSavedMode = 0;
bool promptActive = false;

BOOL WINAPI restoreEchoOnBreak(DWORD /*event*/) {
    if (promptActive) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), promptSavedMode);
    }
    return FALSE; // the default handling still ends the program
}

void restoreOutputCp() {
    if (savedOutputCp != 0) {
        SetConsoleOutputCP(savedOutputCp);
    }
}

std::string toUtf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

void prepareConsole() {
    // The console setting outlives the process, so the old one comes back at exit.
    const UINT current = GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        savedOutputCp = current;
        std::atexit(restoreOutputCp);
    }
}

std::string displayName(std::string_view name) {
    const int length = static_cast<int>(name.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, name.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), length, wide.data(), size);
    return toUtf8(wide.data(), size);
}

bool stdinIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool stderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

std::optional<std::string> readHiddenLine(const char* prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD savedMode = 0;
    if (!GetConsoleMode(input, &savedMode)) {
        return std::nullopt;
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    promptSavedMode = savedMode;
    promptActive = true;
    SetConsoleCtrlHandler(restoreEchoOnBreak, TRUE);
    SetConsoleMode(input, (savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                              ENABLE_PROCESSED_INPUT);

    // Wide reads keep every character the user typed, whatever the code page.
    std::wstring line;
    bool ended = false;
    wchar_t buffer[256];
    DWORD got = 0;
    while (!ended && ReadConsoleW(input, buffer, 256, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            if (buffer[i] == L'\n') {
                ended = true;
                break;
            }
            if (buffer[i] != L'\r') {
                line += buffer[i];
            }
        }
    }
    SetConsoleMode(input, savedMode);
    promptActive = false;
    SetConsoleCtrlHandler(restoreEchoOnBreak, FALSE);
    SecureZeroMemory(buffer, sizeof buffer);
    std::fputs("\n", stderr);
    if (!ended && line.empty()) {
        return std::nullopt;
    }
    std::string utf8 = toUtf8(line.data(), static_cast<int>(line.size()));
    SecureZeroMemory(line.data(), line.size() * sizeof(wchar_t));
    return utf8;
}
