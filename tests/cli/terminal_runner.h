// Runs a program on a pseudo-terminal of its own and answers its prompts,
// as a person at the keyboard would: zuno-cli's password prompt, and the
// age tool, which reads a passphrase from a terminal only.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TerminalRun {
    int exitCode = -1;
    std::string screen; // everything the terminal showed
};

// binary: a path, or a name looked up on PATH. Each answer is typed once
// its prompt has shown.
TerminalRun runOnTerminal(std::string binary, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& dialogue);
