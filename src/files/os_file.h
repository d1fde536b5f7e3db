// The engine's one seam to the operating system's files. Names are bytes
// handed to the system as they are. An output is written to a temporary
// file beside its target and takes the target's name only on commit, so a
// failed run never destroys or half-writes an existing file. Every failure
// keeps its cause in error(): the call that failed and the system's code,
// or the layer's own refusal (file_failure.h).
#pragma once

#include "crypto/byte_string.h"
#include "files/byte_io.h"
#include "files/file_failure.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FolderEntry;

// Which file a name led to when it was opened: POSIX's device and inode,
// Windows' volume and file index.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

class InputFile : public ByteSource {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // False when the file is missing, unreadable or a folder.
    bool open(const ByteString& name);
    // The same for the entry's name, looked up in its folder.
    bool open(const FolderEntry& entry);
    // The process's standard input, which close() leaves open.
    bool openStandardInput();
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override;
    // Reads up to size bytes ahead (fewer at the end or on a failure) and
    // gives them back; the reads that follow still begin with them. For
    // telling a format from a pipe's first bytes without losing them.
    const std::string& lookAhead(size_t size);
    void close();

    // The size when opened (0 when the system tells none, as for a pipe).
    uint64_t size() const { return size_; }
    uint64_t bytesRead() const { return bytesRead_; }
    // True once a read has failed: what came before it is not the whole file.
    bool readFailed() const { return readFailed_; }
    // Why open() or the failed read failed; nothing after a good open.
    FileCause error() const { return error_; }
    // POSIX: the file's permission bits when opened (none for standard
    // input that is not a regular file); none on Windows.
    std::optional<uint32_t> permissions() const { return permissions_; }
    // POSIX: who owns the link that open() refused as another's; -1 otherwise.
    int64_t linkOwner() const { return linkOwner_; }
    // The open file's identity; none for a stream or when the system tells none.
    std::optional<FileIdentity> identity() const { return identity_; }

    // A regular file opened by name can be read at any offset, by several
    // threads at once: readAt gives what readSome would there (0 at the
    // end, -1 on a failure), without counting it; readSome is not to follow
    // (Windows moves the position). countRead, on the run's own thread,
    // then counts such reads (through the read gate) and takes in a
    // failure among them.
    bool positional() const { return positional_; }
    ptrdiff_t readAt(uint64_t offset, uint8_t* buffer, size_t size);
    void countRead(uint64_t size);

  private:
    bool adopt(intptr_t handle, bool owned);
    // The system's own read, past the look-ahead: as readSome; a failure
    // sets readFailed_ and error_.
    ptrdiff_t readRaw(uint8_t* buffer, size_t size);
    void releaseHandle(); // closes handle_, which is open and owned

    intptr_t handle_ = -1;
    bool ownsHandle_ = true;
    uint64_t size_ = 0;
    uint64_t bytesRead_ = 0;
    bool readFailed_ = false;
    FileCause error_;
    bool positional_ = false;
    std::atomic<SystemCode> failedAt_{0}; // a readAt's failure, not yet counted
    std::optional<uint32_t> permissions_;
    int64_t linkOwner_ = -1;
    std::optional<FileIdentity> identity_;
    std::string ahead_; // read by lookAhead, not yet handed out
    size_t aheadAt_ = 0;
};

class AtomicOutput : public ByteSink {
  public:
    AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;
    ~AtomicOutput() override; // aborts unless committed

    // False when target is a folder or a read-only file, its folder cannot
    // take a new file, or a link or another user's file stands at its name
    // (see output_target_posix.h and output_target_win32.h); target is left as
    // it was. On POSIX a new target gets the permission bits of like less the
    // umask, as cp gives a copy, so that it is no more readable than its input
    // (0666 less the umask without like or where like has none); an existing
    // one keeps its own where they are no wider. The output is the running
    // user's either way. On Windows a new target is a plain file.
    bool open(const ByteString& target, const InputFile* like = nullptr);
    bool writeAll(const uint8_t* data, size_t size) override;
    // Flushes to disk and renames over target; on failure the temporary
    // file is removed, target stays as it was, and the result is false.
    bool commit();
    void abort();

    // Why open, a write or commit failed.
    FileCause error() const { return error_; }
    // POSIX: who owns the link that open() refused as another's; -1 otherwise.
    int64_t linkOwner() const { return linkOwner_; }

  private:
    // Each platform's handles, names and the target's mode, kept out of
    // this header so that it names no system type.
    struct State;
    std::unique_ptr<State> state_;
    FileCause error_;
    int64_t linkOwner_ = -1;
};

// A name whose folder is held from before a run, so that the file can later
// be read, or removed, by that name in that very folder, whatever becomes
// of the path that led there meanwhile (POSIX: a handle of the folder;
// Windows: a handle that keeps the folder from being moved or deleted).
class FolderEntry {
  public:
    FolderEntry();
    FolderEntry(const FolderEntry&) = delete;
    FolderEntry& operator=(const FolderEntry&) = delete;
    ~FolderEntry();

    // False, with error(), when the folder cannot be opened.
    bool open(const ByteString& name);
    // Removes the name, not following a link at it, only while it still
    // leads to the file of that identity; otherwise leaves it, with error()
    // refused as Replaced or the system's reason.
    bool removeIf(const FileIdentity& expected);
    FileCause error() const { return error_; }

  private:
    friend class InputFile;
    struct State; // each platform's handle and names
    std::unique_ptr<State> state_;
    FileCause error_;
};

// Removes the temporary file of every AtomicOutput that is open and not yet
// committed, and touches nothing else: for a program that is ending on a
// signal (POSIX; async-signal-safe) or a console event (Windows). The names
// wait in memory set aside in advance, so it neither allocates nor locks.
// The outputs themselves stay as they were; the program is expected to end.
void removeTemporaryOutputs() noexcept;

// Standard output as a sink: the bytes go out as they come; nothing is
// renamed into place, and what went out cannot be taken back.
class StandardOutput : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override;
    // Why the failed write failed.
    FileCause error() const { return error_; }

  private:
    FileCause error_;
};

// True when both names lead to one file; false when either does not exist,
// unless the names are identical.
bool sameFile(const ByteString& a, const ByteString& b);

// Which file a name leads to: its volume and its number there.
struct FileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    auto operator<=>(const FileId&) const = default;
};
// None when the name leads nowhere.
std::optional<FileId> fileIdOf(const ByteString& name);

// What a name leads to, for the callers that must know before they open it
// (the first bytes of a pipe can be read only once). Missing also for a
// name the system cannot take.
enum class FileKind { Missing, Regular, Folder, Stream };
FileKind kindOf(const ByteString& name);
// The size of the file; none when it cannot be read.
std::optional<uint64_t> sizeOf(const ByteString& name);
// Deletes the file; false with the reason in error.
bool removeFile(const ByteString& name, FileCause& error);

// Writes bytes into a new file of that name that only its owner may read
// (POSIX: mode 0600; Windows: an access list of the owner alone that
// inherits nothing from the folder)
// and flushes it to disk: for a secret key, which must never replace a
// file, nor follow a link. False, with failure set (the system's reason, or
// ForeignLink with its owner for another user's link at the name), when
// the name exists or the file cannot be made or filled; a file it made but
// could not fill is removed again.
bool writeNewPrivateFile(const ByteString& name, std::string_view bytes, FileFailure& failure);
