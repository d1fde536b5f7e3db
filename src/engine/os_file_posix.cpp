#include "os_file.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

int fd(intptr_t handle) {
    return static_cast<int>(handle);
}

ByteString folderOf(const ByteString& path) {
    const size_t slash = path.rfind('/');
    if (slash == ByteString::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

ByteString baseOf(const ByteString& path) {
    const size_t slash = path.rfind('/');
    return slash == ByteString::npos ? path : path.substr(slash + 1);
}

// A flush is asked for every so many bytes, so that the disk works while
// the rest is enciphered and the commit's fsync has little left to wait for.
constexpr uint64_t kFlushEvery = uint64_t{8} << 20;

int makeTemp(ByteString& name) {
    return mkostemp(name.data(), O_CLOEXEC);
}

bool hasZeroByte(const ByteString& name) {
    return name.find('\0') != ByteString::npos;
}

// A link keeps pointing where it did: the file it leads to is replaced.
ByteString resolveLink(const ByteString& target) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return target;
    }
    char* real = realpath(target.c_str(), nullptr);
    if (real == nullptr) {
        return target;
    }
    ByteString resolved(real);
    free(real);
    return resolved;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

// A second thread that runs fdatasync on the output whenever asked, while
// the first goes on writing. A failure sticks: the kernel reports a write
// error only once, and the commit's own fsync might then not see it.
struct BackgroundFlush {
    explicit BackgroundFlush(int fd) : fd_(fd), thread_([this] { run(); }) {}

    ~BackgroundFlush() { stop(); }

    // Waits for a flush under way to end, so its failure is not missed.
    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void request() {
        {
            const std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

    bool failed() {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

  private:
    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_; // last: it starts once the rest is ready

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_) {
                return;
            }
            pending_ = false;
            lock.unlock();
            const bool flushed = fdatasync(fd_) == 0;
            lock.lock();
            failed_ = failed_ || !flushed;
        }
    }
};

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const ByteString& name) {
    close();
    if (hasZeroByte(name)) {
        return false;
    }
    const int made = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (made < 0) {
        return false;
    }
    struct stat st {};
    if (fstat(made, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(made);
        return false;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    (void)posix_fadvise(made, 0, 0, POSIX_FADV_SEQUENTIAL); // a hint: larger read-ahead
#endif
    handle_ = made;
    size_ = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    bytesRead_ = 0;
    return true;
}

ptrdiff_t InputFile::readSome(uint8_t* buffer, size_t size) {
    if (handle_ < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t got = ::read(fd(handle_), buffer, size);
        if (got > 0) {
            bytesRead_ += uint64_t(got);
        }
        if (got >= 0 || errno != EINTR) {
            readFailed_ = got < 0;
            return got;
        }
    }
}

void InputFile::close() {
    if (handle_ >= 0) {
        ::close(fd(handle_));
        handle_ = -1;
    }
}

AtomicOutput::AtomicOutput() = default;

AtomicOutput::~AtomicOutput() {
    abort();
}

bool AtomicOutput::open(const ByteString& name) {
    abort();
    if (name.empty() || hasZeroByte(name)) {
        return false;
    }
    const ByteString target = resolveLink(name);
    struct stat st {};
    targetExisted_ = ::stat(target.c_str(), &st) == 0;
    if (targetExisted_) {
        // Running as root, access() says yes to anything; the mode bits
        // still tell a read-only file.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            return false;
        }
        targetMode_ = st.st_mode & 07777;
        targetOwner_ = st.st_uid;
        targetGroup_ = st.st_gid;
    } else if (errno != ENOENT) {
        return false;
    } else {
        targetMode_ = 0666 & ~currentUmask();
    }
    // Renaming through the folder's handle still works if the folder is
    // moved during the run, and cannot land anywhere else.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    tempName_ = target + ".zuno-tmp-XXXXXX";
    int made = makeTemp(tempName_);
    if (made < 0 && errno == ENAMETOOLONG) {
        tempName_ = folderOf(target) + "/.zuno-tmp-XXXXXX";
        made = makeTemp(tempName_);
    }
    if (made < 0) {
        tempName_.clear();
        ::close(folder);
        return false;
    }
    handle_ = made;
    folder_ = folder;
    target_ = target;
    written_ = 0;
    flushedAt_ = 0;
    return true;
}

bool AtomicOutput::writeAll(const uint8_t* data, size_t size) {
    if (handle_ < 0) {
        return false;
    }
    while (size > 0) {
        const ssize_t put = ::write(fd(handle_), data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= size_t(put);
        written_ += uint64_t(put);
    }
    if (written_ - flushedAt_ >= kFlushEvery) {
        flushedAt_ = written_;
        requestFlush();
    }
    return true;
}

// Without a thread (the system refused one) the commit flushes it all.
void AtomicOutput::requestFlush() {
    try {
        if (!flusher_) {
            flusher_ = std::make_unique<BackgroundFlush>(fd(handle_));
        }
        flusher_->request();
    } catch (const std::exception&) {
    }
}

bool AtomicOutput::commit() {
    if (handle_ < 0) {
        return false;
    }
    if (targetExisted_ && geteuid() == 0) {
        // Only root may give the file back to its owner; others keep theirs.
        (void)!fchown(fd(handle_), targetOwner_, targetGroup_);
    }
    if (flusher_) {
        flusher_->stop();
    }
    const bool flushedBefore = !flusher_ || !flusher_->failed();
    flusher_.reset();
    const bool synced =
        flushedBefore && fchmod(fd(handle_), targetMode_) == 0 && fsync(fd(handle_)) == 0;
    const bool closed = ::close(fd(handle_)) == 0;
    handle_ = -1;
    if (!synced || !closed ||
        renameat(fd(folder_), baseOf(tempName_).c_str(), fd(folder_), baseOf(target_).c_str()) !=
            0) {
        abort();
        return false;
    }
    tempName_.clear();
    fsync(fd(folder_)); // makes the rename durable; failing here loses nothing
    ::close(fd(folder_));
    folder_ = -1;
    return true;
}

void AtomicOutput::abort() {
    flusher_.reset(); // before the file it flushes is closed
    if (handle_ >= 0) {
        ::close(fd(handle_));
        handle_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlinkat(fd(folder_), baseOf(tempName_).c_str(), 0);
        tempName_.clear();
    }
    if (folder_ >= 0) {
        ::close(fd(folder_));
        folder_ = -1;
    }
}

bool sameFile(const ByteString& a, const ByteString& b) {
    if (a == b) {
        return true;
    }
    if (hasZeroByte(a) || hasZeroByte(b)) {
        return false;
    }
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
