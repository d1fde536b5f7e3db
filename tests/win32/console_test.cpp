// zuno-cli's messages and progress line in a console: Czech text through
// the wide output, the line's erase done by the console, no escape codes
// left on the screen; and the program itself run with the console as its
// standard error.
#include "cli/console_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring widen(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

// A console of the test's own (the harness gives none), cleared per case.
class Console : public testing::Test {
  protected:
    HANDLE out = INVALID_HANDLE_VALUE;

    void SetUp() override {
        // Wine attaches a console program to the Unix terminal's stand-in,
        // which has no screen to read back: a console of its own has.
        FreeConsole();
        AllocConsole();
        out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
            GTEST_SKIP() << "no console to write to (error " << GetLastError() << ")";
        }
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
        width = info.dwSize.X;
        DWORD done = 0;
        FillConsoleOutputCharacterW(out, L' ', DWORD(width) * info.dwSize.Y, {0, 0}, &done);
        SetConsoleCursorPosition(out, {0, 0});
    }
    void TearDown() override {
        if (out != INVALID_HANDLE_VALUE) {
            CloseHandle(out);
        }
    }

    // The screen's row, blanks at its end dropped.
    std::wstring row(SHORT y) const {
        std::wstring cells(size_t(width), L' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(out, cells.data(), DWORD(width), {0, y}, &got);
        cells.resize(got);
        return cells.substr(0, cells.find_last_not_of(L' ') + 1);
    }

    SHORT width = 80;
};

struct Shown {
    const char* name;
    std::vector<std::string> writes;
    std::vector<std::string> rows; // what the screen then shows, from the top
};

class ConsoleText : public Console, public testing::WithParamInterface<Shown> {};

TEST_P(ConsoleText, ShowsAsWritten) {
    for (const std::string& text : GetParam().writes) {
        ASSERT_TRUE(writeToConsole(out, text));
    }
    for (size_t y = 0; y < GetParam().rows.size(); ++y) {
        EXPECT_EQ(row(SHORT(y)), widen(GetParam().rows[y])) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleText,
    testing::Values(Shown{"CzechMessage",
                          {"zuno-cli: dopis.kry: Nesprávné heslo! Přístup odepřen!\n"},
                          {"zuno-cli: dopis.kry: Nesprávné heslo! Přístup odepřen!", ""}},
                    // A shorter redraw erases what the longer one left; no "[K" stays.
                    Shown{"ProgressRedrawn",
                          {"\r 12 %  376.1 MB/s  zbývá 0:05  soubor 1/2\x1b[K",
                           "\r100 %  380.0 MB/s\x1b[K"},
                          {"100 %  380.0 MB/s"}},
                    Shown{"ProgressCleared",
                          {"\r 50 %  1.0 MB/s  zbývá 1:05\x1b[K", "\r\x1b[K",
                           "zuno-cli: x: Soubor nelze otevřít!\n"},
                          {"zuno-cli: x: Soubor nelze otevřít!", ""}},
                    // Bytes that are not UTF-8 show as a replacement, the rest intact.
                    Shown{"NotUtf8",
                          {"a\xff\xfe"
                           "b\n"},
                          {"a\xef\xbf\xbd\xef\xbf\xbd"
                           "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, RefusesWhatIsNotAConsole) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    EXPECT_FALSE(writeToConsole(write, "zuno-cli: x\n"));
    EXPECT_FALSE(writeToConsole(INVALID_HANDLE_VALUE, "x"));
    CloseHandle(read);
    CloseHandle(write);
}

// zuno-cli.exe with the console as its standard error, as from cmd; its
// exit code.
DWORD runInConsole(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE err =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(err, INVALID_HANDLE_VALUE);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = err;
    start.hStdError = err;
    std::wstring line = widen("\"" ZUNO_CLI_BINARY "\" " + arguments);
    PROCESS_INFORMATION process{};
    DWORD code = DWORD(-1);
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(err);
    return code;
}

TEST_F(Console, TheProgramsMessageReadsInCzech) {
    EXPECT_EQ(runInConsole("decrypt C:\\zuno-chybí\\dopis.kry"), 1u);
    EXPECT_EQ(row(0), widen("zuno-cli: C:\\zuno-chybí\\dopis.kry: Soubor nelze otevřít! "
                            "(složka neexistuje)"));
}

// A file large enough for the progress line: drawn while it runs, erased at
// the end, nothing of it (no "[K") left on the screen.
TEST_F(Console, TheProgressLineLeavesNothingBehind) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zuno-console-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "heslo") << "kůň\n";
    std::ofstream(folder / "velky.txt", std::ios::binary) << std::string((65 << 20) + 1, 'a');
    const std::string name = (folder / "velky.txt").string();
    EXPECT_EQ(runInConsole("encrypt --format kry --password-file \"" + (folder / "heslo").string() +
                           "\" \"" + name + "\""),
              0u);
    for (SHORT y = 0; y < 3; ++y) {
        EXPECT_EQ(row(y), L"") << "row " << y;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
