#include "age/chunk_pool.h"

#include <algorithm>
#include <cstring>

namespace age {

namespace {

// More threads than this gain nothing on the disks they wait for.
constexpr unsigned kMaxThreads = 8;

} // namespace

ChunkPool::ChunkPool(const uint8_t key[kKeySize]) : own_(key) {
    memcpy(key_, key, kKeySize);
}

ChunkPool::~ChunkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
    wipe(key_, sizeof key_);
}

// Threads start on the first payload of more than one chunk.
void ChunkPool::startThreads() {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    for (unsigned i = 1; i < cores; ++i) {
        threads_.emplace_back([this] { serve(); });
    }
}

// Takes indexes off the current round until none is left.
void ChunkPool::share(std::unique_lock<std::mutex>& lock, ChaChaPoly& cipher) {
    while (next_ < count_) {
        const size_t index = next_++;
        lock.unlock();
        (*work_)(index, cipher);
        lock.lock();
        ++finished_;
    }
}

void ChunkPool::serve() {
    ChaChaPoly cipher(key_);
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        ++busy_;
        share(lock, cipher);
        --busy_;
        if (finished_ == count_ && busy_ == 0) {
            done_.notify_one();
        }
    }
}

void ChunkPool::run(size_t count, const Work& work) {
    if (count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            work(i, own_);
        }
        return;
    }
    if (threads_.empty()) {
        startThreads();
    }
    std::unique_lock lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++round_;
    wake_.notify_all();
    share(lock, own_);
    // A thread still inside the round may hold the work's address.
    done_.wait(lock, [&] { return finished_ == count_ && busy_ == 0; });
    work_ = nullptr;
}

} // namespace age
