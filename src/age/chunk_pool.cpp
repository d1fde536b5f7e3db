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

ChunkPool::Batch* ChunkPool::open() {
    for (const size_t k : {oldest_, oldest_ ^ 1}) {
        Batch& batch = batches_[k];
        if (batch.live && batch.next < batch.count) {
            return &batch;
        }
    }
    return nullptr;
}

// Does one index of the batch; the lock is held before and after.
void ChunkPool::take(std::unique_lock<std::mutex>& lock, Batch& batch, ChaChaPoly& cipher) {
    const size_t index = batch.next++;
    ++batch.busy;
    lock.unlock();
    batch.work(index, cipher);
    lock.lock();
    --batch.busy;
    ++batch.finished;
    if (batch.done()) {
        completed_.fetch_add(1, std::memory_order_release);
        done_.notify_all();
    }
}

void ChunkPool::serve() {
    ChaChaPoly cipher(key_);
    std::unique_lock lock(mutex_);
    for (;;) {
        // Whatever is posted after this was seen wakes the thread again.
        const uint64_t seen = posted_.load();
        while (Batch* batch = open()) {
            take(lock, *batch, cipher);
        }
        if (stopping_) {
            return;
        }
        if (posted_.load() == seen) {
            lock.unlock();
            watchFor([&] { return posted_.load(std::memory_order_acquire) != seen; });
            lock.lock();
        }
        wake_.wait(lock, [&] { return stopping_ || posted_.load() != seen; });
    }
}

void ChunkPool::queue(size_t count, Work work) {
    std::unique_lock lock(mutex_);
    if (batches_[0].live && batches_[1].live) {
        lock.unlock();
        finishOldest();
        lock.lock();
    }
    if (count > 1 && threads_.empty()) {
        lock.unlock();
        startThreads();
        lock.lock();
    }
    Batch& batch = batches_[batches_[oldest_].live ? oldest_ ^ 1 : oldest_];
    batch.work = std::move(work);
    batch.count = count;
    batch.next = 0;
    batch.finished = 0;
    batch.busy = 0;
    batch.live = true;
    if (threads_.empty() || count <= 1) {
        while (batch.next < batch.count) {
            take(lock, batch, own_);
        }
        return;
    }
    posted_.fetch_add(1, std::memory_order_release);
    lock.unlock();
    wake_.notify_all();
}

void ChunkPool::finishOldest() {
    std::unique_lock lock(mutex_);
    Batch& batch = batches_[oldest_];
    if (!batch.live) {
        return;
    }
    while (batch.next < batch.count) {
        take(lock, batch, own_);
    }
    // A thread still inside the batch may be calling the work.
    if (!batch.done()) {
        const uint64_t before = completed_.load();
        lock.unlock();
        watchFor([&] { return completed_.load(std::memory_order_acquire) != before; });
        lock.lock();
    }
    done_.wait(lock, [&] { return batch.done(); });
    batch.work = nullptr;
    batch.live = false;
    oldest_ ^= 1;
}

} // namespace age
