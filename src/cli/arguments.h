// The program's arguments as UTF-8, whatever the system's code page, and
// on Windows the wildcards a shell there leaves to the program itself:
// `zuno-cli encrypt *.txt` gets the .txt files of the current folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Argument {
    std::string text;
    // Windows: a * or ? in it stood outside quotes, so it is a pattern.
    bool wildcard = false;
};

// The arguments after the program's name. POSIX: argv as it is. Windows:
// the wide command line (argv is the ANSI code page's), split by the
// system's rules.
std::vector<Argument> programArguments(int argc, char** argv);

// Splits a command line after the program's name as Windows programs do
// (CommandLineToArgvW's rules: 2n backslashes before a quote give n and
// the quote counts, 2n+1 give n and a literal quote, "" inside quotes is a
// literal quote), noting which arguments hold an unquoted * or ?.
std::vector<Argument> splitCommandLine(std::string_view line);

// The files a pattern's last component matches in its folder, sorted by
// name without regard to case; folders are left out. The pattern alone
// when nothing matches or a folder part holds a wildcard, so the user then
// gets the usual message for a name that cannot be opened.
std::vector<std::string> expandWildcard(const std::string& pattern);
