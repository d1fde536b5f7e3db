// Runs a piece of a test in a forked child under limits the parent must
// not take on itself: a file-size limit, or an ordinary user instead of
// root. The child's result comes back as its exit code.
#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// -1 when the child could not set up its limits or did not exit normally.
inline int runInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Writes past limit bytes fail with EFBIG instead of killing the process.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    return runInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        return setrlimit(RLIMIT_FSIZE, &small) == 0 ? body() : 255;
    });
}

// As root, gives up root for "nobody" so that mode bits of folders count.
inline int runAsOrdinaryUser(const std::function<int()>& body) {
    return runInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 255;
        }
        return body();
    });
}
