// Threads that seal or open the chunks of one payload side by side. Each
// thread keeps its own cipher under the payload key. A batch is started
// and finished apart, so the calling thread can read the next batch while
// the others work on this one; finishing, it takes a share of what is left.
#pragma once

#include "age/gcrypt_primitives.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace age {

// The processors this process may run on (its affinity), at least 1.
unsigned usableProcessors();

class ChunkPool {
  public:
    using Work = std::function<void(size_t index, ChaChaPoly& cipher)>;

    explicit ChunkPool(const uint8_t key[kKeySize]);
    ~ChunkPool(); // finishes a started batch first
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // Hands work for every index below count to the threads and returns at
    // once (for a single chunk, or with no threads, once it is done); one
    // batch at a time. work must stay valid until finish().
    void start(size_t count, Work work);
    // Does what no thread has taken yet and returns when the batch is done.
    void finish();
    void run(size_t count, Work work) {
        start(count, std::move(work));
        finish();
    }

  private:
    void startThreads();
    void serve();
    void share(std::unique_lock<std::mutex>& lock, ChaChaPoly& cipher);

    Key key_;
    ChaChaPoly own_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Work work_;
    size_t count_ = 0;
    size_t next_ = 0;
    size_t finished_ = 0;
    size_t busy_ = 0;
    uint64_t round_ = 0;
    bool stopping_ = false;
    // Copies of round_ and of "the batch is done", watched without the
    // lock by a thread that waits a moment before it sleeps.
    std::atomic<uint64_t> posted_{0};
    std::atomic<bool> settled_{true};
};

} // namespace age
