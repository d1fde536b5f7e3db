#include "cli/terminal.h"

#include "files/os_file.h"
#include "files/os_file_win32.h"

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace {

UINT savedOutputCp = 0;

// The input mode to give back when a console event ends the program at a
// prompt: the console outlives the process, and echo must not stay off.
HANDLE promptInput = INVALID_HANDLE_VALUE;
DWORD promptSavedMode = 0;
volatile LONG promptActive = 0;

// Runs on a thread of its own while the program goes on. FALSE hands the
// event on to the default handler, which ends the program with the usual
// status (STATUS_CONTROL_C_EXIT); a closed console ends it anyway.
BOOL WINAPI onConsoleEvent(DWORD /*event*/) {
    removeTemporaryOutputs();
    if (promptActive) {
        SetConsoleMode(promptInput, promptSavedMode);
    }
    return FALSE;
}

void restoreOutputCp() {
    if (savedOutputCp != 0) {
        SetConsoleOutputCP(savedOutputCp);
    }
}

std::string toUtf8(const wchar_t* text, int length) {
    return length > 0 ? fromWide(std::wstring_view(text, static_cast<size_t>(length))) : "";
}

// The prompt goes to the console itself, as the answer comes from it.
void showPrompt(const char* prompt) {
    HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const std::wstring wide = toWide(prompt).value_or(L"");
    DWORD written = 0;
    if (console == INVALID_HANDLE_VALUE ||
        !WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    if (console != INVALID_HANDLE_VALUE) {
        CloseHandle(console);
    }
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

void handleEndingSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// The system's own 8-bit code page: the manifest makes the process's
// ANSI code page UTF-8, and GetACP() then says 65001.
UINT legacyCodePage() {
    DWORD codePage = 0;
    const int got =
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    return got != 0 && codePage != 0 ? codePage : CP_ACP;
}

std::string displayName(std::string_view name) {
    if (toWide(name)) {
        return std::string(name);
    }
    const int length = static_cast<int>(name.size());
    const UINT codePage = legacyCodePage();
    const int size = MultiByteToWideChar(codePage, 0, name.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, name.data(), length, wide.data(), size);
    return toUtf8(wide.data(), size);
}

bool stderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

bool stdoutIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

HiddenLine readHiddenLine(const char* prompt, size_t maxBytes) {
    // The console, whatever standard input is.
    const HANDLE input =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD savedMode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &savedMode)) {
        if (input != INVALID_HANDLE_VALUE) {
            CloseHandle(input);
        }
        return {};
    }
    showPrompt(prompt);
    promptInput = input;
    promptSavedMode = savedMode;
    promptActive = 1;
    SetConsoleMode(input, (savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                              ENABLE_PROCESSED_INPUT);

    // Wide reads keep every character the user typed, whatever the code
    // page. Each character is one UTF-8 byte at least, so more than
    // maxBytes + 1 of them (a CR may follow) is surely too long.
    std::wstring line;
    line.reserve(maxBytes + 2 + 256); // never moved, so no copy is left behind
    bool ended = false;
    bool tooLong = false;
    wchar_t buffer[256];
    DWORD got = 0;
    while (!ended && !tooLong && ReadConsoleW(input, buffer, 256, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got && !ended; ++i) {
            if (buffer[i] == L'\n') {
                ended = true;
            } else if (buffer[i] != L'\r') {
                line += buffer[i];
            }
        }
        tooLong = line.size() > maxBytes + 1;
    }
    if (tooLong) {
        FlushConsoleInputBuffer(input); // what was typed past the limit is not ours
    }
    SetConsoleMode(input, savedMode);
    promptActive = 0;
    CloseHandle(input);
    SecureZeroMemory(buffer, sizeof buffer);
    showPrompt("\n");
    HiddenLine result;
    result.result = HiddenLine::Ended;
    if (ended || !line.empty()) {
        // Straight into the secret: each UTF-16 unit is three bytes at most.
        result.text.resize(3 * line.size());
        const int size =
            line.empty()
                ? 0
                : WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), result.text.data(),
                                      int(result.text.size()), nullptr, nullptr);
        result.text.resize(size_t(size > 0 ? size : 0));
        result.result = HiddenLine::Ok;
    }
    SecureZeroMemory(line.data(), line.size() * sizeof(wchar_t));
    if (tooLong || result.text.size() > maxBytes) {
        result.text.clear();
        result.result = HiddenLine::TooLong;
    }
    return result;
}
