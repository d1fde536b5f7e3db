// The engine's one seam to the operating system's files. Names are bytes
// handed to the system as they are. An output is written to a temporary
// file beside its target and takes the target's name only on commit, so a
// failed run never destroys or half-writes an existing file.
#pragma once

#include "byte_io.h"
#include "byte_string.h"

#include <cstdint>
#include <memory>

class InputFile : public ByteSource {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // False when the file is missing, unreadable or a folder.
    bool open(const ByteString& name);
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override;
    void close();

    // The size when opened (0 when the system tells none, as for a pipe).
    uint64_t size() const { return size_; }
    uint64_t bytesRead() const { return bytesRead_; }
    // True once a read has failed: what came before it is not the whole file.
    bool readFailed() const { return readFailed_; }

  private:
    intptr_t handle_ = -1;
    uint64_t size_ = 0;
    uint64_t bytesRead_ = 0;
    bool readFailed_ = false;
};

struct BackgroundFlush; // POSIX: flushes a large output while it is written

class AtomicOutput : public ByteSink {
  public:
    AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;
    ~AtomicOutput() override; // aborts unless committed

    // False when target is a folder or a read-only file, or its folder
    // cannot take a new file; target is left as it was.
    bool open(const ByteString& target);
    bool writeAll(const uint8_t* data, size_t size) override;
    // Flushes to disk and renames over target; on failure the temporary
    // file is removed, target stays as it was, and the result is false.
    bool commit();
    void abort();

  private:
    void requestFlush();

    intptr_t handle_ = -1;
    intptr_t folder_ = -1; // POSIX: the target's folder, followed if it moves
    std::unique_ptr<BackgroundFlush> flusher_;
    uint64_t written_ = 0;
    uint64_t flushedAt_ = 0; // written_ when a flush was last asked for
    ByteString target_;
    ByteString tempName_;
    bool targetExisted_ = false;
    uint32_t targetMode_ = 0; // permission bits, or attributes on Windows
    uint32_t targetOwner_ = 0;
    uint32_t targetGroup_ = 0;
};

// True when both names lead to one file; false when either does not exist,
// unless the names are identical.
bool sameFile(const ByteString& a, const ByteString& b);
