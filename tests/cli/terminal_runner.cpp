/*
 * Starts a program on a new pseudo-terminal, types each answer once its prompt has appeared, then
 * collects the remaining output, the exit status and the echo setting. Prompt reading and the
 * final drain append to the same screen text. A dialogue that breaks off early still goes on to
 * the drain and the wait, so the child is reaped.
 */
#include "terminal_runner.h"

#include "support/argv.h"

#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads from the terminal until want has appeared; false when it ended first.
bool readUntil(int master, std::string& screen, const std::string& want) {
    char buffer[256];
    // Searches the text gathered so far, so a prompt split over two reads is found, but one shown
    // earlier matches at once. Prompts in one dialogue therefore need different texts.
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
    const Argv argv(binary, args);

    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execvp(binary.c_str(), argv.data());
        // _exit skips the exit handlers and the unflushed stdio buffers that the child copied from
        // the test process.
        _exit(127);
    }
    TerminalRun run;
    if (child < 0) {
        return run;
    }
    // Held open, so that the terminal's settings outlive the program.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    for (const auto& [prompt, answer] : dialogue) {
        if (!readUntil(master, run.screen, prompt)) {
            break;
        }
        const std::string line = answer + "\n";
        if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            break;
        }
    }
    int status = 0;
    if (slave < 0) {
        readUntil(master, run.screen, "\x01never"); // drain to the end
    } else {
        // The held slave keeps the master from ending: read until the
        // program is gone, then what it left.
        const int flags = fcntl(master, F_GETFL);
        // With the slave held open here, a blocking read would wait for ever once the program is
        // gone, and waitpid would not be reached.
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        char buffer[256];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                run.screen.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (waitpid(child, &status, WNOHANG) == child) {
                // The program may have written between the empty read and its exit, so the
                // terminal is read once more.
                for (ssize_t left = 0; (left = read(master, buffer, sizeof buffer)) > 0;) {
                    run.screen.append(buffer, static_cast<size_t>(left));
                }
                break;
            }
            usleep(1000);
        }
        struct termios mode {};
        run.echoAfter = tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
        close(slave);
    }
    close(master);
    if (slave < 0) {
        waitpid(child, &status, 0);
    }
    // Exit with 64 gives exitCode 64 and signal 0; death by SIGINT gives exitCode -1 and signal
    // SIGINT.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}
