// Feeds an engine run through a FIFO, so that a test can change the file
// system at a chosen point of the run: the engine blocks on its input
// until the test writes more, which makes the timing deterministic.
#pragma once

#include "fault_support.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace faults {

using namespace std::chrono_literals;

// Polls until holds() or a generous deadline; false on the deadline.
inline bool waitFor(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

inline bool hasTemporary(const fs::path& dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (isTemporary(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

class FifoFeeder {
  public:
    explicit FifoFeeder(const std::string& path) {
        ok_ = mkfifo(path.c_str(), 0644) == 0;
        path_ = path;
    }
    ~FifoFeeder() { close(); }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    // Waits for the reader (the engine) to open the other end.
    bool connect() {
        ok_ = ok_ && waitFor([this] {
                  fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  return fd_ >= 0;
              });
        return ok_ && fcntl(fd_, F_SETFL, 0) == 0; // blocking writes from here on
    }

    bool feed(const ByteString& bytes) {
        for (size_t at = 0; ok_ && at < bytes.size();) {
            const ssize_t put = ::write(fd_, bytes.data() + at, bytes.size() - at);
            ok_ = put > 0;
            at += ok_ ? size_t(put) : 0;
        }
        return ok_;
    }

    // The engine then sees the end of its input.
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool ok_ = false;
};

} // namespace faults
