// POSIX only: the bulk of a large output written past the page cache
// (O_DIRECT), from a thread of its own, for os_file_posix.cpp. A buffered
// write of a fresh GiB has the kernel take a GiB of new page-cache pages;
// on a virtual machine that hands its idle memory back to the host, each
// such page is fetched back from the host first, and one such run in a
// few took five times as long. Direct writes reuse two buffers of our own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class DirectWrites {
  public:
    // What a direct write's offset, length and memory are aligned to: the
    // largest logical block size in common use.
    static constexpr size_t kAlign = 4096;
    static constexpr size_t kBufferSize = size_t{2} << 20;

    // Writes to fd from offset on (a multiple of kAlign); null when fd
    // takes no direct writes or no thread can be had, and fd is then as it
    // was.
    static std::unique_ptr<DirectWrites> start(int fd, uint64_t offset);
    ~DirectWrites(); // waits for the write under way; fd takes buffered writes again
    DirectWrites(const DirectWrites&) = delete;
    DirectWrites& operator=(const DirectWrites&) = delete;

    // Copies the bytes in, handing each full buffer to the thread; false,
    // with error(), once a write has failed.
    bool write(const uint8_t* data, size_t size);
    // Writes all that is held, the last part buffered as fd is again; false
    // with error() when any write failed.
    bool finish();
    // The errno of the first write that failed; 0 when none did.
    int error();

  private:
    struct Buffer;
    DirectWrites(int fd, uint64_t offset);
    void run();
    void hand();
    void stop();
    int put(const Buffer& buffer, bool direct);

    int fd_;
    std::unique_ptr<Buffer> buffers_[2];
    size_t filling_ = 0; // the caller's
    size_t next_ = 0;    // the thread's
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    bool pending_[2] = {false, false};
    bool stopping_ = false;
    bool direct_ = true; // until the system refuses a direct write
    int error_ = 0;
    std::thread thread_; // last: it starts once the rest is ready
};
