#include "age/chunk_pool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace age {

namespace {

// A batch of 64 chunks still gives each of 16 threads four; past that the
// reading thread sets the pace anyway.
constexpr unsigned kMaxThreads = 16;

} // namespace

ChunkPool::ChunkPool(const uint8_t key[kKeySize]) : own_(key) {
    memcpy(key_, key, kKeySize);
}

ChunkPool::~ChunkPool() {
    finish();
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

// Threads start on the first batch of more than one chunk; the calling
// thread counts as one of the processors.
void ChunkPool::startThreads() {
    const unsigned processors = std::min(usableProcessors(), kMaxThreads);
    for (unsigned i = 1; i < processors; ++i) {
        threads_.emplace_back([this] { serve(); });
    }
}

// Takes indexes off the current batch until none is left.
void ChunkPool::share(std::unique_lock<std::mutex>& lock, ChaChaPoly& cipher) {
    while (next_ < count_) {
        const size_t index = next_++;
        lock.unlock();
        work_(index, cipher);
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

void ChunkPool::start(size_t count, Work work) {
    finish();
    if (count > 1 && threads_.empty()) {
        startThreads();
    }
    {
        std::lock_guard lock(mutex_);
        work_ = std::move(work);
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++round_;
    }
    if (threads_.empty() || count <= 1) {
        std::unique_lock lock(mutex_);
        share(lock, own_);
    } else {
        wake_.notify_all();
    }
}

void ChunkPool::finish() {
    std::unique_lock lock(mutex_);
    if (!work_) {
        return;
    }
    share(lock, own_);
    // A thread still inside the batch may be calling the work.
    done_.wait(lock, [&] { return finished_ == count_ && busy_ == 0; });
    work_ = nullptr;
}

} // namespace age
