// Threads that seal or open the chunks of one payload side by side. Each
// thread keeps its own cipher under the payload key; the calling thread
// takes a share of the work too, so one processor costs no extra thread.
#pragma once

#include "age/gcrypt_primitives.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace age {

class ChunkPool {
  public:
    using Work = std::function<void(size_t index, ChaChaPoly& cipher)>;

    explicit ChunkPool(const uint8_t key[kKeySize]);
    ~ChunkPool();
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // Calls work for every index below count and returns when all are done.
    void run(size_t count, const Work& work);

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
    const Work* work_ = nullptr;
    size_t count_ = 0;
    size_t next_ = 0;
    size_t finished_ = 0;
    size_t busy_ = 0;
    uint64_t round_ = 0;
    bool stopping_ = false;
};

} // namespace age
