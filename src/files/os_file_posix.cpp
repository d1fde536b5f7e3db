#include "files/direct_writes_posix.h"
#include "files/os_file.h"
#include "files/os_file_common.h"
#include "files/output_target_posix.h"
#include "files/read_gate.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

int fd(intptr_t handle) {
    return static_cast<int>(handle);
}

ByteString baseOf(const ByteString& path) {
    const size_t slash = path.rfind('/');
    return slash == ByteString::npos ? path : path.substr(slash + 1);
}

// A flush is asked for every so many bytes, so that the disk works while
// the rest is enciphered and the commit's fsync has little left to wait for.
constexpr uint64_t kFlushEvery = uint64_t{8} << 20;
// The most one write() hands the system: with the flush above at work, a
// probe put 1 GiB out faster in 1 MiB writes than in the age payload's
// 4 MiB ones; 256 KiB gave no more.
constexpr size_t kWritePiece = size_t{1} << 20;
static_assert(direct_writes::kFrom % DirectWrites::kAlign == 0);

// Creates a new file named prefix and six random letters in the folder,
// through the folder's handle, so that it lands in the folder the rename
// will use whatever becomes of the path; exclusive creation keeps it from
// taking over any name that exists. name is its base name.
int makeTempIn(int folder, const ByteString& prefix, ByteString& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint8_t random[6];
        if (getentropy(random, sizeof random) != 0) {
            return -1;
        }
        name = prefix;
        for (const uint8_t byte : random) {
            name += kLetters[byte % (sizeof kLetters - 1)];
        }
        const int made =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made >= 0 || errno != EEXIST) {
            return made;
        }
    }
    return -1;
}

bool hasZeroByte(const ByteString& name) {
    return name.find('\0') != ByteString::npos;
}

// A base name of up to NAME_MAX bytes fits a slot.
static_assert(temporary_slots::kNameBytes >= 256);

// Holds back the signals that end a program politely, in this thread,
// while a temporary file exists but is not armed yet: a handler that ran
// in between could not know of it.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGINT);
        sigaddset(&ending, SIGTERM);
        sigaddset(&ending, SIGHUP);
        held_ = pthread_sigmask(SIG_BLOCK, &ending, &saved_) == 0;
    }
    ~EndingSignalsHeld() {
        if (held_) {
            pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
        }
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved_{};
    bool held_ = false;
};

// Writes until all is out or a write fails (error then holds why); returns
// how much went out.
size_t writeFully(int file, const uint8_t* data, size_t size, FileCause& error) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(file, data + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            error = FileCause::system(FileCall::Write, put < 0 ? errno : EIO);
            break;
        }
        done += size_t(put);
    }
    return done;
}

} // namespace

void removeTemporaryOutputs() noexcept {
    temporary_slots::removeArmed([](intptr_t folder, const void* name) noexcept {
        unlinkat(int(folder), static_cast<const char*>(name), 0);
    });
}

namespace {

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

    // The errno of the first flush that failed; 0 when none did.
    int failure() {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

  private:
    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stopping_ = false;
    int failure_ = 0;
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
            const int failure = fdatasync(fd_) == 0 ? 0 : errno;
            lock.lock();
            failure_ = failure_ != 0 ? failure_ : failure;
        }
    }
};

} // namespace

bool InputFile::open(const ByteString& name) {
    close();
    readFailed_ = false;
    if (hasZeroByte(name)) {
        error_ = FileCause::refused(FileCall::Open, FileRefusal::BadName);
        return false;
    }
    const int made = openInputFile(name, error_, linkOwner_);
    if (made < 0) {
        return false;
    }
    return adopt(made, true);
}

struct FolderEntry::State {
    int folder = -1;
    ByteString folderName; // the path it was opened by
    ByteString base;
};

namespace {

FileIdentity identityOf(const struct stat& st) {
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

// The folder's path may have been made to lead elsewhere since it was
// opened: the name then no longer means what the user named.
bool stillNamed(int folder, const ByteString& folderName) {
    struct stat held {};
    struct stat named {};
    return fstat(folder, &held) == 0 && ::stat(folderName.c_str(), &named) == 0 &&
           identityOf(held) == identityOf(named);
}

} // namespace

bool InputFile::open(const FolderEntry& entry) {
    close();
    readFailed_ = false;
    const FolderEntry::State& e = *entry.state_;
    const int made = e.folder < 0 ? -1 : openat(e.folder, e.base.c_str(), O_RDONLY | O_CLOEXEC);
    if (made < 0) {
        error_ = FileCause::system(FileCall::Open, e.folder < 0 ? EBADF : errno);
        return false;
    }
    return adopt(made, true);
}

bool InputFile::openStandardInput() {
    close();
    readFailed_ = false;
    return adopt(STDIN_FILENO, false);
}

bool InputFile::adopt(intptr_t handle, bool owned) {
    struct stat st {};
    const int made = fd(handle);
    const bool usable = fstat(made, &st) == 0;
    error_ = !usable               ? FileCause::system(FileCall::Stat, errno)
             : S_ISDIR(st.st_mode) ? FileCause::refused(FileCall::Open, FileRefusal::Folder)
                                   : FileCause{};
    if (error_) {
        if (owned) {
            ::close(made);
        }
        return false;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    if (S_ISREG(st.st_mode)) {
        (void)posix_fadvise(made, 0, 0, POSIX_FADV_SEQUENTIAL); // a hint: larger read-ahead
    }
#endif
    handle_ = made;
    ownsHandle_ = owned;
    size_ = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    positional_ = owned && S_ISREG(st.st_mode);
    bytesRead_ = 0;
    readFailed_ = false;
    // Standard input from a pipe or a terminal has no mode worth copying.
    if (owned || S_ISREG(st.st_mode)) {
        permissions_ = uint32_t(st.st_mode & 0777);
    }
    if (S_ISREG(st.st_mode)) {
        identity_ = identityOf(st);
    }
    return true;
}

ptrdiff_t InputFile::readRaw(uint8_t* buffer, size_t size) {
    if (handle_ < 0) {
        return -1;
    }
    passReadGate(bytesRead_);
    for (;;) {
        const ssize_t got = ::read(fd(handle_), buffer, size);
        if (got >= 0) {
            bytesRead_ += uint64_t(got);
            return got;
        }
        if (errno != EINTR) {
            readFailed_ = true;
            error_ = FileCause::system(FileCall::Read, errno);
            return -1;
        }
    }
}

ptrdiff_t InputFile::readAt(uint64_t offset, uint8_t* buffer, size_t size) {
    for (;;) {
        const ssize_t got = ::pread(fd(handle_), buffer, size, off_t(offset));
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            failedAt_.store(errno);
            return -1;
        }
    }
}

void InputFile::releaseHandle() {
    ::close(fd(handle_));
}

struct AtomicOutput::State {
    int handle = -1;
    int folder = -1; // the target's folder, followed if it moves
    std::unique_ptr<BackgroundFlush> flusher;
    std::unique_ptr<DirectWrites> direct; // from direct_writes::from() on, where the file takes them
    bool buffered = false;                // the file refused direct writes
    uint64_t directFrom = 0;
    uint64_t written = 0;
    uint64_t flushedAt = 0; // written when a flush was last asked for
    ByteString target;
    ByteString tempName; // in folder
    int slot = -1;       // where removeTemporaryOutputs finds tempName
    mode_t targetMode = 0;

    // Without a thread (the system refused one) the commit flushes it all.
    void requestFlush() {
        try {
            if (!flusher) {
                flusher = std::make_unique<BackgroundFlush>(handle);
            }
            flusher->request();
        } catch (const std::exception&) {
        }
    }
};

AtomicOutput::AtomicOutput() : state_(std::make_unique<State>()) {}

AtomicOutput::~AtomicOutput() {
    abort();
}

bool AtomicOutput::open(const ByteString& name, const InputFile* like) {
    abort();
    State& s = *state_;
    error_ = {};
    linkOwner_ = -1;
    if (name.empty() || hasZeroByte(name)) {
        error_ = name.empty() ? FileCause::system(FileCall::Open, ENOENT)
                              : FileCause::refused(FileCall::Open, FileRefusal::BadName);
        return false;
    }
    const OutputTarget checked = checkOutputTarget(name, like ? like->permissions() : std::nullopt);
    if (checked.error) {
        error_ = checked.error;
        linkOwner_ = checked.linkOwner;
        return false;
    }
    const ByteString& target = checked.path;
    s.targetMode = checked.mode;
    // Renaming through the folder's handle still works if the folder is
    // moved during the run, and cannot land anywhere else.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error_ = FileCause::system(FileCall::OpenFolder, errno);
        return false;
    }
    // From its creation to its slot, a signal must wait.
    const EndingSignalsHeld held;
    int made = makeTempIn(folder, baseOf(target) + ".zuno-tmp-", s.tempName);
    if (made < 0 && errno == ENAMETOOLONG) {
        made = makeTempIn(folder, ".zuno-tmp-", s.tempName);
    }
    if (made < 0) {
        error_ = FileCause::system(FileCall::CreateTemporary, errno);
        s.tempName.clear();
        ::close(folder);
        return false;
    }
    s.slot = temporary_slots::arm(folder, s.tempName.c_str(), s.tempName.size() + 1);
    s.handle = made;
    s.folder = folder;
    s.target = target;
    s.written = 0;
    s.flushedAt = 0;
    s.buffered = false;
    s.directFrom = direct_writes::from();
    error_ = {};
    return true;
}

bool AtomicOutput::writeAll(const uint8_t* data, size_t size) {
    State& s = *state_;
    if (s.handle < 0) {
        return false;
    }
    while (size > 0) {
        if (!s.buffered && s.written == s.directFrom && !s.direct) {
            s.direct = DirectWrites::start(s.handle, s.written);
            s.buffered = !s.direct;
        }
        if (s.direct) {
            s.written += size;
            if (!s.direct->write(data, size)) {
                error_ = FileCause::system(FileCall::Write, s.direct->error());
                return false;
            }
            return true;
        }
        const uint64_t room = s.buffered ? kWritePiece : s.directFrom - s.written;
        const size_t piece = size_t(std::min<uint64_t>({size, kWritePiece, room}));
        const size_t put = writeFully(s.handle, data, piece, error_);
        s.written += put;
        if (put < piece) {
            return false;
        }
        data += piece;
        size -= piece;
        if (s.written - s.flushedAt >= kFlushEvery) {
            s.flushedAt = s.written;
            s.requestFlush();
        }
    }
    return true;
}

namespace {

// fsync, or the fault a test put in its place.
int syncTemporary(int fd) {
    if (const SystemCode fault = flush_fault::error(); fault != 0) {
        errno = fault;
        return -1;
    }
    return fsync(fd);
}

} // namespace

bool AtomicOutput::commit() {
    State& s = *state_;
    if (s.handle < 0) {
        return false;
    }
    FileCause failure;
    if (s.direct && !s.direct->finish()) {
        failure = FileCause::system(FileCall::Write, s.direct->error());
    }
    s.direct.reset();
    if (s.flusher) {
        s.flusher->stop();
        if (const int flushed = s.flusher->failure(); flushed != 0) {
            failure = FileCause::system(FileCall::Sync, flushed);
        }
        s.flusher.reset();
    }
    if (!failure && fchmod(s.handle, s.targetMode) != 0) {
        failure = FileCause::system(FileCall::SetMode, errno);
    }
    if (!failure && syncTemporary(s.handle) != 0) {
        failure = FileCause::system(FileCall::Sync, errno);
    }
    if (::close(s.handle) != 0 && !failure) {
        failure = FileCause::system(FileCall::Close, errno);
    }
    s.handle = -1;
    if (!failure &&
        renameat(s.folder, s.tempName.c_str(), s.folder, baseOf(s.target).c_str()) != 0) {
        failure = FileCause::system(FileCall::Rename, errno);
    }
    if (failure) {
        error_ = failure;
        abort();
        return false;
    }
    // A handler that still finds the slot only misses the renamed name.
    temporary_slots::disarm(s.slot);
    s.tempName.clear();
    fsync(s.folder); // makes the rename durable; failing here loses nothing
    ::close(s.folder);
    s.folder = -1;
    return true;
}

void AtomicOutput::abort() {
    State& s = *state_;
    s.direct.reset(); // before the file it writes is closed
    s.flusher.reset();
    if (s.handle >= 0) {
        ::close(s.handle);
        s.handle = -1;
    }
    if (!s.tempName.empty()) {
        ::unlinkat(s.folder, s.tempName.c_str(), 0);
        s.tempName.clear();
    }
    temporary_slots::disarm(s.slot); // before the folder's handle can be another's
    if (s.folder >= 0) {
        ::close(s.folder);
        s.folder = -1;
    }
}

FolderEntry::FolderEntry() : state_(std::make_unique<State>()) {}

FolderEntry::~FolderEntry() {
    if (state_->folder >= 0) {
        ::close(state_->folder);
    }
}

bool FolderEntry::open(const ByteString& name) {
    State& s = *state_;
    if (s.folder >= 0) {
        ::close(s.folder);
    }
    s.folder =
        hasZeroByte(name) ? -1 : ::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error_ = s.folder >= 0       ? FileCause{}
             : hasZeroByte(name) ? FileCause::refused(FileCall::OpenFolder, FileRefusal::BadName)
                                 : FileCause::system(FileCall::OpenFolder, errno);
    s.folderName = folderOf(name);
    s.base = baseOf(name);
    return s.folder >= 0;
}

bool FolderEntry::removeIf(const FileIdentity& expected) {
    const State& s = *state_;
    if (s.folder < 0) {
        error_ = FileCause::system(FileCall::Remove, EBADF);
        return false;
    }
    passRemovalGate();
    struct stat st {};
    if (fstatat(s.folder, s.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error_ = FileCause::system(FileCall::Stat, errno);
        return false;
    }
    if (identityOf(st) != expected || !stillNamed(s.folder, s.folderName)) {
        error_ = FileCause::refused(FileCall::Remove, FileRefusal::Replaced);
        return false;
    }
    if (unlinkat(s.folder, s.base.c_str(), 0) != 0) {
        error_ = FileCause::system(FileCall::Remove, errno);
        return false;
    }
    return true;
}

bool StandardOutput::writeAll(const uint8_t* data, size_t size) {
    return writeFully(STDOUT_FILENO, data, size, error_) == size;
}

bool sameFile(const ByteString& a, const ByteString& b) {
    if (a == b) {
        return true;
    }
    const auto idA = fileIdOf(a);
    return idA && idA == fileIdOf(b);
}

std::optional<FileId> fileIdOf(const ByteString& name) {
    struct stat info {};
    if (hasZeroByte(name) || ::stat(name.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

FileKind kindOf(const ByteString& name) {
    struct stat info {};
    if (hasZeroByte(name) || ::stat(name.c_str(), &info) != 0) {
        return FileKind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return FileKind::Regular;
    }
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Stream;
}

std::optional<uint64_t> sizeOf(const ByteString& name) {
    struct stat info {};
    if (hasZeroByte(name) || ::stat(name.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

bool removeFile(const ByteString& name, FileCause& error) {
    if (hasZeroByte(name)) {
        error = FileCause::system(FileCall::Remove, ENOENT);
        return false;
    }
    if (::unlink(name.c_str()) != 0) {
        error = FileCause::system(FileCall::Remove, errno);
        return false;
    }
    return true;
}

bool writeNewPrivateFile(const ByteString& name, std::string_view bytes, FileFailure& failure) {
    failure = {FileFailure::Output, {}};
    if (hasZeroByte(name)) {
        failure.cause = FileCause::system(FileCall::Create, ENOENT);
        return false;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure.cause = FileCause::system(FileCall::Create, errno);
        // Say whose link stands there, as for any output.
        struct stat st {};
        if (errno == EEXIST && lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
            st.st_uid != geteuid()) {
            failure = {FileFailure::Output,
                       FileCause::refused(FileCall::Create, FileRefusal::ForeignLink),
                       int64_t(st.st_uid)};
        }
        return false;
    }
    FileCause error;
    bool ok = writeFully(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error) ==
              bytes.size();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = FileCause::system(FileCall::Sync, errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = FileCause::system(FileCall::Close, errno);
    }
    if (!ok) {
        ::unlink(name.c_str());
        failure.cause = error;
    }
    return ok;
}
