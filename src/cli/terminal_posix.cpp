#include "terminal.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios savedMode;
volatile sig_atomic_t echoIsOff = 0;

void restoreEcho() {
    if (echoIsOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
        echoIsOff = 0;
    }
}

// Ctrl+C at the prompt must not leave the user's terminal without echo.
void onSignal(int sig) {
    restoreEcho();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n <= 0) {
            return;
        }
        text += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

void prepareConsole() {}

std::string displayName(std::string_view name) {
    return std::string(name);
}

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> readHiddenLine(const char* prompt) {
    if (tcgetattr(STDIN_FILENO, &savedMode) != 0) {
        return std::nullopt;
    }
    auto* oldInt = std::signal(SIGINT, onSignal);
    auto* oldTerm = std::signal(SIGTERM, onSignal);
    auto* oldHup = std::signal(SIGHUP, onSignal);
    struct termios quiet = savedMode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    echoIsOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    // Only now: whatever is typed after the prompt must not be echoed.
    std::fflush(stderr);
    writeAll(STDERR_FILENO, prompt, std::strlen(prompt));

    // Byte by byte, so nothing typed after the line is swallowed by a buffer.
    std::string line;
    bool ended = false;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    restoreEcho();
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    std::signal(SIGHUP, oldHup);
    writeAll(STDERR_FILENO, "\n", 1);
    if (!ended && line.empty()) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}
