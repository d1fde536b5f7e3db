#include "cli/terminal.h"

#include "files/os_file.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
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

bool stdoutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

namespace {

// The line as the terminal's own editing would have made it, taken a key
// at a time: the kernel's line buffer holds 4,095 bytes and silently drops
// the rest, so a longer password would be cut without a word.
class TypedLine {
  public:
    TypedLine(const struct termios& mode, size_t maxBytes) : mode_(mode), maxBytes_(maxBytes) {
        text.reserve(maxBytes); // one buffer, never moved while it is typed
    }

    enum Step { More, Line, End };

    Step take(char c) {
        if (literal_) {
            literal_ = false;
            add(c);
            return More;
        }
        if (c == '\n') {
            return Line;
        }
        if (is(c, VEOF)) {
            return text.empty() && !tooLong ? End : Line;
        }
        if (is(c, VERASE) || c == '\x7f' || c == '\b') {
            eraseCharacter();
        } else if (is(c, VWERASE)) {
            eraseWord();
        } else if (is(c, VKILL)) {
            text.clear();
        } else if (is(c, VLNEXT)) {
            literal_ = true;
        } else {
            add(c);
        }
        return More;
    }

    SecretBytes text;
    bool tooLong = false; // more than maxBytes: read to its end, then refused

  private:
    bool is(char c, int which) const {
        const cc_t key = mode_.c_cc[which];
        return key != _POSIX_VDISABLE && static_cast<cc_t>(c) == key;
    }
    void add(char c) {
        if (text.size() < maxBytes_) {
            text.push_back(c);
        } else {
            tooLong = true;
        }
    }
    // A whole UTF-8 character: its continuation bytes and its lead.
    void eraseCharacter() {
        while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80) {
            text.pop_back();
        }
        if (!text.empty()) {
            text.pop_back();
        }
    }
    void eraseWord() {
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        while (!text.empty() && text.back() != ' ') {
            text.pop_back();
        }
    }

    const struct termios& mode_;
    size_t maxBytes_;
    bool literal_ = false;
};

} // namespace

HiddenLine readHiddenLine(const char* prompt, size_t maxBytes) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        return {};
    }
    if (tcgetattr(tty, &savedMode) != 0) {
        close(tty);
        return {};
    }
    // No echo, and no line buffer of the kernel's: the keys come one by
    // one, Enter as LF; Ctrl+C still ends the program.
    struct termios quiet = savedMode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    quiet.c_iflag |= ICRNL;
    quiet.c_iflag &= ~static_cast<tcflag_t>(IGNCR | INLCR);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    terminalFd = tty;
    echoIsOff = tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    // Only now: whatever is typed after the prompt must not be echoed.
    writeAll(tty, prompt, std::strlen(prompt));

    // A line past the limit is still read to its end, so that the rest of
    // a pasted password does not reach the shell after the program.
    TypedLine typed(savedMode, maxBytes);
    TypedLine::Step step = TypedLine::More;
    char c = 0;
    while (step == TypedLine::More) {
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n != 1) {
            step = typed.text.empty() && !typed.tooLong ? TypedLine::End : TypedLine::Line;
            break;
        }
        step = typed.take(c);
    }
    wipeBytes(&c, 1);
    restoreEcho(); // and the line buffer; drops what was typed after the line
    terminalFd = -1;
    writeAll(tty, "\n", 1);
    close(tty);
    HiddenLine line;
    if (typed.tooLong) {
        line.result = HiddenLine::TooLong;
    } else if (step == TypedLine::Line) {
        line.result = HiddenLine::Ok;
        line.text = std::move(typed.text);
    } else {
        line.result = HiddenLine::Ended;
    }
    return line;
}
