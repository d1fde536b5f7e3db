/*
 * Writes UTF-8 error text as Unicode on a Windows console, while a redirected stream gets the
 * bytes unchanged. writeError tries writeToConsole first and turns to the C stream when that
 * returns false. writeToConsole cuts the text at each kEraseToLineEnd, writes the pieces as UTF-16
 * and does the erasing itself through the console API.
 */
#include "cli/console_win32.h"

#include <cstdio>
#include <string>
#include <windows.h>

namespace {

// Not-UTF-8 bytes become U+FFFD rather than losing the rest of the line.
std::wstring wideOf(std::string_view utf8) {
    const int length = static_cast<int>(utf8.size());
    // With no buffer the call only measures, in UTF-16 units. Empty text measures zero, so wide
    // stays empty and the second call is skipped.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
    }
    return wide;
}

void writeWide(HANDLE console, std::string_view utf8) {
    const std::wstring wide = wideOf(utf8);
    DWORD written = 0;
    if (!wide.empty()) {
        WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }
}

// Blanks the cells from the cursor to the line's end; the cursor stays.
void eraseToLineEnd(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info) || info.dwCursorPosition.X >= info.dwSize.X) {
        return;
    }
    const DWORD cells = static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X);
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', cells, info.dwCursorPosition, &done);
    FillConsoleOutputAttribute(console, info.wAttributes, cells, info.dwCursorPosition, &done);
}

} // namespace

bool writeToConsole(void* handle, std::string_view text) {
    const HANDLE console = static_cast<HANDLE>(handle);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which tells redirected output from a console
    // before anything is written.
    if (console == nullptr || console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
        return false;
    }
    for (size_t at = 0; at <= text.size();) {
        const size_t erase = text.find(kEraseToLineEnd, at);
        const size_t end = erase == std::string_view::npos ? text.size() : erase;
        writeWide(console, text.substr(at, end - at));
        if (erase == std::string_view::npos) {
            break;
        }
        eraseToLineEnd(console);
        at = erase + kEraseToLineEnd.size();
    }
    return true;
}

void writeError(std::string_view text) {
    // The console write goes round stderr's buffer, so text still waiting there must leave first
    // to keep its place.
    std::fflush(stderr);
    if (!writeToConsole(GetStdHandle(STD_ERROR_HANDLE), text)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}
