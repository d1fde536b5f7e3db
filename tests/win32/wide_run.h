// Runs zuno-cli.exe through CreateProcessW with a command line written as
// the user would type it (quotes and all), so that names outside the ANSI
// code page reach it as they are; standard input is empty.
#pragma once

#include <filesystem>
#include <string>

struct WideRun {
    int exitCode = -1;
    std::string out; // bytes as written
    std::string err;
};

// line: UTF-8, after the program's name; folder: the current folder.
WideRun runCli(const std::string& line, const std::filesystem::path& folder);

std::wstring widen(const std::string& utf8);
