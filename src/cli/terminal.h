// The one seam to the console: whether standard error is a terminal,
// reading a line from the terminal with echo off, and how the program ends
// on a signal. POSIX uses /dev/tty and termios, Windows its console API.
#pragma once

#include "crypto/secret_bytes.h"

#include <cstddef>
#include <string>
#include <string_view>

// Makes the console show the program's UTF-8 messages (a no-op on POSIX).
void prepareConsole();

// From here on SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C, Ctrl+Break
// and closing the console) remove the run's temporary output file, give
// the terminal its echo back, and end the program as the signal would
// have: the default action, so the parent sees the signal. A signal that
// was ignored when the program started stays ignored (nohup).
void handleEndingSignals();

// Text as the UTF-8 messages show it: names are UTF-8 on both systems and
// stay as they are. On Windows other bytes (a password file saved in the
// ANSI code page) are read in the system's ANSI code page.
std::string displayName(std::string_view name);

bool stderrIsTerminal();
bool stdoutIsTerminal();

struct HiddenLine {
    enum Result { Ok, NoTerminal, Ended, TooLong };
    Result result = NoTerminal;
    SecretBytes text; // UTF-8, without the line end; set for Ok
};

// Shows prompt on the terminal (/dev/tty, the console on Windows) and reads
// one line from it without echo, whatever standard input is. A line of
// more than maxBytes is refused once that is clear; nothing after it is
// read. Ended: the input ended before anything was typed.
HiddenLine readHiddenLine(const char* prompt, size_t maxBytes);
