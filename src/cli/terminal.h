// The one seam to the console: whether a stream is a terminal, and reading
// a line from it with echo off. POSIX uses termios, Windows its console API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Makes the console show the program's UTF-8 messages (a no-op on POSIX).
void prepareConsole();

// A file name as the messages show it: the name's bytes are in the
// system's 8-bit code page (ANSI on Windows), the messages are UTF-8.
std::string displayName(std::string_view name);

bool stdinIsTerminal();
bool stderrIsTerminal();

// Shows prompt on standard error and reads one line from the terminal on
// standard input without echoing it; the line end is not part of the
// result. The text is UTF-8. Empty when the input ends or cannot be read.
std::optional<std::string> readHiddenLine(const char* prompt);
