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
    ~ChunkPool(); // finishes the batches started first
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // Hands work for every index below count to the threads and returns at
    // once (for a single chunk, or with no threads, once it is done), after
    // finishing any batch under way. work must stay valid until finish().
    void start(size_t count, Work work) {
        finish();
        queue(count, std::move(work));
    }
    // The same beside the one batch under way, whose indexes the threads
    // take first: the threads go on to this one without waiting.
    void queue(size_t count, Work work);
    // Does what no thread has taken yet of the oldest batch and returns
    // when it is done.
    void finishOldest();
    // The same for every batch started.
    void finish() {
        finishOldest();
        finishOldest();
    }
    void run(size_t count, Work work) {
        start(count, std::move(work));
        finish();
    }

  private:
    struct Batch {
        Work work;
        size_t count = 0;
        size_t next = 0;
        size_t finished = 0;
        size_t busy = 0; // threads inside its work
        bool live = false;
        bool done() const { return finished == count && busy == 0; }
    };

    void startThreads();
    void serve();
    Batch* open(); // the oldest batch with an index left, or null
    void take(std::unique_lock<std::mutex>& lock, Batch& batch, ChaChaPoly& cipher);

    Key key_;
    ChaChaPoly own_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Batch batches_[2];
    size_t oldest_ = 0;
    bool stopping_ = false;
    // Counts of batches started and done, watched without the lock by a
    // thread that waits a moment before it sleeps.
    std::atomic<uint64_t> posted_{0};
    std::atomic<uint64_t> completed_{0};
};

} // namespace age
