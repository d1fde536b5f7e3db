#include "age/chunk_pool.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

namespace age {

namespace {

// A batch of 64 chunks still gives each of 16 threads four; past that the
// reading thread sets the pace anyway.
constexpr unsigned kMaxThreads = 16;

// How long a thread watches for the next batch, or the caller for the end
// of this one, before it sleeps: a batch takes a few hundred microseconds
// on eight threads, and waking a sleeping thread on a virtual machine
// costs tens of them, each batch.
constexpr auto kWatch = std::chrono::microseconds(100);

void relax() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

template <typename Ready> void watchFor(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    while (!ready()) {
        for (int i = 0; i < 32; ++i) {
            relax();
        }
        if (std::chrono::steady_clock::now() > until) {
            return;
        }
    }
}

} // namespace

ChunkPool::ChunkPool(const uint8_t key[kKeySize]) : own_(key) {
    memcpy(key_, key, kKeySize);
}

ChunkPool::~ChunkPool() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        posted_.fetch_add(1);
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
        if (!stopping_ && round_ == seen) {
            lock.unlock();
            watchFor([&] { return posted_.load(std::memory_order_acquire) != seen; });
            lock.lock();
        }
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        ++busy_;
        share(lock, cipher);
        --busy_;
        if (finished_ == count_ && busy_ == 0) {
            settled_.store(true, std::memory_order_release);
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
        settled_.store(false);
        posted_.store(round_, std::memory_order_release);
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
    if (finished_ != count_ || busy_ != 0) {
        lock.unlock();
        watchFor([&] { return settled_.load(std::memory_order_acquire); });
        lock.lock();
    }
    done_.wait(lock, [&] { return finished_ == count_ && busy_ == 0; });
    work_ = nullptr;
}

} // namespace age
