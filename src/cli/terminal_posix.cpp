#include "cli/terminal.h"

#include "engine/os_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What a signal handler needs to give the terminal its echo back.
struct termios savedMode;
volatile sig_atomic_t terminalFd = -1;
volatile sig_atomic_t echoIsOff = 0;

void restoreEcho() {
    if (echoIsOff) {
        tcsetattr(terminalFd, TCSAFLUSH, &savedMode);
        echoIsOff = 0;
    }
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe only: unlinkat, tcsetattr, signal, raise. The signal
// is held back while its handler runs, so the raise takes effect, with the
// default action, as the handler returns.
void onEndingSignal(int sig) {
    removeTemporaryOutputs();
    restoreEcho();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

void prepareConsole() {}

void handleEndingSignals() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : kEndingSignals) {
        sigaddset(&action.sa_mask, sig); // one ending at a time
    }
    action.sa_flags = SA_RESTART;
    for (const int sig : kEndingSignals) {
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(sig, &action, nullptr);
    }
}

std::string displayName(std::string_view name) {
    return std::string(name);
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

HiddenLine readHiddenLine(const char* prompt, size_t maxBytes) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        return {};
    }
    if (tcgetattr(tty, &savedMode) != 0) {
        close(tty);
        return {};
    }
    struct termios quiet = savedMode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    terminalFd = tty;
    echoIsOff = tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    // Only now: whatever is typed after the prompt must not be echoed.
    writeAll(tty, prompt, std::strlen(prompt));

    // Byte by byte, so that nothing past the line (or past the limit) is
    // taken; a CR before the LF may follow the longest line allowed.
    HiddenLine line;
    line.result = HiddenLine::Ended;
    bool ended = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n != 1) {
            break;
        }
        if (c == '\n') {
            ended = true;
            break;
        }
        line.text += c;
        if (line.text.size() > maxBytes + 1) {
            break;
        }
    }
    restoreEcho(); // discards what was typed past the limit
    terminalFd = -1;
    writeAll(tty, "\n", 1);
    close(tty);
    const bool typed = ended || !line.text.empty();
    if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
    }
    if (line.text.size() > maxBytes) {
        line.text.clear();
        line.result = HiddenLine::TooLong;
    } else if (typed) {
        line.result = HiddenLine::Ok;
    }
    return line;
}
