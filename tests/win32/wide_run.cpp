/*
 * Starts the command-line program with its standard streams redirected, waits for it to end and
 * returns its exit code and output. The output goes through two temporary files, read back once
 * the process has ended and then deleted. The command line is converted from UTF-8 to UTF-16 on
 * the way.
 */
#include "wide_run.h"

#include <fstream>
#include <iterator>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    // Binary mode keeps CR LF pairs as the program wrote them.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HANDLE inheritable(const fs::path& file, DWORD access, DWORD creation) {
    // TRUE marks the handle inheritable; the child gets it only because CreateProcessW is also
    // told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::wstring widen(const std::string& utf8) {
    // The first call only measures: "é" is 2 bytes in and 1 wchar_t out. Empty input gives 0 and
    // so an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

WideRun runCli(const std::string& line, const fs::path& folder) {
    static int runs = 0;
    // The process id keeps test processes running side by side apart, the counter successive runs
    // within one.
    const fs::path stem =
        fs::temp_directory_path() /
        ("zuno-wide-run-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(runs++));
    const fs::path outFile = stem.wstring() + L".out";
    const fs::path errFile = stem.wstring() + L".err";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    start.hStdOutput = inheritable(outFile, GENERIC_WRITE, CREATE_ALWAYS);
    start.hStdError = inheritable(errFile, GENERIC_WRITE, CREATE_ALWAYS);
    std::wstring command = L"\"" + fs::absolute(ZUNO_CLI_BINARY).wstring() + L"\" " + widen(line);
    PROCESS_INFORMATION process{};
    WideRun run;
    // CreateProcessW may write into the command line, so it needs a mutable buffer. If the start
    // fails, exitCode stays -1.
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                       &start, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.exitCode = int(code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError}) {
        CloseHandle(h);
    }
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ignored;
    fs::remove(outFile, ignored);
    fs::remove(errFile, ignored);
    return run;
}
