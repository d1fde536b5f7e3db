#include "terminal_runner.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads from the terminal until want has appeared; false when it ended first.
bool readUntil(int master, std::string& screen, const std::string& want) {
    char buffer[256];
    while (screen.find(want) == std::string::npos) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

TerminalRun runOnTerminal(std::string binary, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& dialogue) {
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (auto& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execvp(binary.c_str(), argv.data());
        _exit(127);
    }
    TerminalRun run;
    if (child < 0) {
        return run;
    }
    for (const auto& [prompt, answer] : dialogue) {
        if (!readUntil(master, run.screen, prompt)) {
            break;
        }
        const std::string line = answer + "\n";
        if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            break;
        }
    }
    readUntil(master, run.screen, "\x01never"); // drain to the end
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
