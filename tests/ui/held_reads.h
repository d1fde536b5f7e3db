// Holds every engine run at a known point of its input, through the
// engine's read gate, until the test lets it go: a long run without a
// timer race. A run held longer than a minute goes on by itself, so a
// test that never lets it go fails instead of hanging.
#pragma once

#include "files/read_gate.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class HeldReads {
  public:
    // Reads wait once the input has given holdAt bytes.
    explicit HeldReads(uint64_t holdAt) : holdAt_(holdAt) {
        setReadGate([this](uint64_t bytesRead) { wait(bytesRead); });
    }
    ~HeldReads() {
        release();
        setReadGate({});
    }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    void release() {
        {
            const std::lock_guard lock(lock_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // Whether a read has waited at the hold.
    bool reached() {
        const std::lock_guard lock(lock_);
        return reached_;
    }

  private:
    void wait(uint64_t bytesRead) {
        if (bytesRead < holdAt_) {
            return;
        }
        std::unique_lock lock(lock_);
        reached_ = true;
        changed_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; });
    }

    const uint64_t holdAt_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool released_ = false;
    bool reached_ = false;
};
