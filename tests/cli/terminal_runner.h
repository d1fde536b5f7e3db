// Runs a program on a pseudo-terminal of its own and answers its prompts,
// as a person at the keyboard would: zuno-cli's password prompt, and the
// age tool, which reads a passphrase from a terminal only.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TerminalRun {
    int exitCode = -1;      // -1 when it did not exit normally
    int signal = 0;         // the signal that ended it, if one did
    std::string screen;     // everything the terminal showed
    bool echoAfter = false; // the terminal echoes typing once the program is gone
};

// binary: a path, or a name looked up on PATH. Each answer is typed, with
// a line end, once its prompt has shown.
TerminalRun runOnTerminal(std::string binary, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& dialogue);
