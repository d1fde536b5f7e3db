/*
 * Writes a byte stream to fd through two aligned buffers used in turn: the caller fills one while
 * a thread writes the other. write() copies into buffers_[filling_], hand() marks a full one
 * pending and waits until the other is free, and run() writes pending buffers in the same
 * alternating order. pending_, stopping_, direct_ and error_ are shared under mutex_. finish()
 * joins the thread before it writes the last part, so no write() may follow it.
 */
#include "files/direct_writes_posix.h"

#include "crypto/secret_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

// Plaintext passes through these buffers, so they are wiped as the
// engines' own.
struct DirectWrites::Buffer {
    explicit Buffer(uint8_t* memory) : data(memory) {}
    ~Buffer() {
        wipeBytes(data, kBufferSize);
        free(data);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    static std::unique_ptr<Buffer> make() {
        void* memory = nullptr;
        if (posix_memalign(&memory, kAlign, kBufferSize) != 0) {
            return nullptr;
        }
        return std::make_unique<Buffer>(static_cast<uint8_t*>(memory));
    }

    uint8_t* data;
    size_t held = 0;
    uint64_t at = 0; // its place in the file
};

namespace {

// F_SETFL replaces the whole set of status flags, so they are read first and only O_DIRECT
// changes.
bool setDirect(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

} // namespace

std::unique_ptr<DirectWrites> DirectWrites::start(int fd, uint64_t offset) {
    if (offset % kAlign != 0 || !setDirect(fd, true)) {
        return nullptr;
    }
    try {
        std::unique_ptr<DirectWrites> writes(new DirectWrites(fd, offset));
        if (writes->buffers_[0] && writes->buffers_[1]) {
            // Started only once both buffers exist. The raw pointer stays good because the object
            // never moves on the heap and its destructor joins the thread before the members go.
            writes->thread_ = std::thread([w = writes.get()] { w->run(); });
            return writes;
        }
    } catch (const std::exception&) {
    }
    setDirect(fd, false);
    return nullptr;
}

DirectWrites::DirectWrites(int fd, uint64_t offset)
    : fd_(fd), buffers_{Buffer::make(), Buffer::make()} {
    if (buffers_[0]) {
        buffers_[0]->at = offset;
    }
}

DirectWrites::~DirectWrites() {
    stop();
    setDirect(fd_, false);
}

void DirectWrites::stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        // Set under the mutex, so the thread cannot test its condition, miss the change and then
        // sleep through the notify.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Writes the buffer at its place; the errno, or 0. A file system that
// refuses a direct write takes it, and the rest, buffered.
int DirectWrites::put(const Buffer& buffer, bool direct) {
    size_t done = 0;
    while (done < buffer.held) {
        const ssize_t wrote =
            pwrite(fd_, buffer.data + done, buffer.held - done, off_t(buffer.at + done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A short direct write can leave done off a block boundary, and the retry may then be
        // refused too. Either way the loop goes on buffered from the same byte, and direct_ keeps
        // later buffers from trying again.
        if (wrote < 0 && errno == EINVAL && direct) {
            if (!setDirect(fd_, false)) {
                return EINVAL;
            }
            direct = false;
            const std::lock_guard lock(mutex_);
            direct_ = false;
            continue;
        }
        // A write of 0 bytes counts as EIO, or the loop would never end.
        if (wrote <= 0) {
            return wrote < 0 ? errno : EIO;
        }
        done += size_t(wrote);
    }
    return 0;
}

void DirectWrites::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Whatever is handed over is written before the thread stops.
        wake_.wait(lock, [this] { return pending_[next_] || stopping_; });
        if (!pending_[next_]) {
            return;
        }
        // After a failure later buffers are not written but still marked free; otherwise hand()
        // would wait forever.
        const bool skip = error_ != 0;
        const bool direct = direct_;
        // Unlocked during the write, so the caller can go on, and because put() may take mutex_
        // itself.
        lock.unlock();
        const int failure = skip ? 0 : put(*buffers_[next_], direct);
        lock.lock();
        error_ = error_ != 0 ? error_ : failure;
        pending_[next_] = false;
        next_ ^= 1;
        written_.notify_one();
    }
}

// The full buffer goes to the thread; the caller fills the other once the
// thread is done with it.
void DirectWrites::hand() {
    std::unique_lock lock(mutex_);
    Buffer& full = *buffers_[filling_];
    pending_[filling_] = true;
    wake_.notify_one();
    filling_ ^= 1;
    // The first call finds the other buffer free and returns at once. Places follow on: from 512
    // MiB the buffers start at 512, 514, 516 MiB and so on.
    written_.wait(lock, [this] { return !pending_[filling_]; });
    buffers_[filling_]->held = 0;
    buffers_[filling_]->at = full.at + kBufferSize;
}

bool DirectWrites::write(const uint8_t* data, size_t size) {
    while (size > 0) {
        Buffer& buffer = *buffers_[filling_];
        const size_t take = std::min(size, kBufferSize - buffer.held);
        memcpy(buffer.data + buffer.held, data, take);
        buffer.held += take;
        data += take;
        size -= take;
        if (buffer.held == kBufferSize) {
            hand();
            // This may be an earlier buffer's failure; the one just handed over may still be under
            // way.
            if (error() != 0) {
                return false;
            }
        }
    }
    return error() == 0;
}

bool DirectWrites::finish() {
    stop();
    // The last part is seldom a whole number of blocks.
    if (!setDirect(fd_, false)) {
        const std::lock_guard lock(mutex_);
        error_ = error_ != 0 ? error_ : errno;
    }
    if (error() == 0) {
        const int failure = put(*buffers_[filling_], false);
        const std::lock_guard lock(mutex_);
        error_ = failure;
    }
    buffers_[filling_]->held = 0;
    return error() == 0;
}

int DirectWrites::error() {
    const std::lock_guard lock(mutex_);
    return error_;
}
