// How a run tells how far it has got and how it is asked to stop: one
// pair of hooks for every engine and both formats. The run calls them on
// its own thread; the cancel flag may be set from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

enum class RunPhase : uint8_t {
    DerivingKey, // scrypt at work: no byte moves, and it cannot be stopped
    Working,     // done of total input bytes
};

struct RunProgress {
    RunPhase phase = RunPhase::Working;
    uint64_t done = 0;
    uint64_t total = 0; // the input's size when opened; 0 when it has none (a pipe)
};

struct RunHooks {
    std::function<void(const RunProgress&)> progress;
    // Looked at between buffers and batches; a run that sees it set ends
    // as a failure with its engine's Cancelled status and leaves no output.
    const std::atomic<bool>* cancel = nullptr;

    bool cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
    void tell(RunPhase phase, uint64_t done, uint64_t total) const {
        if (progress) {
            progress(RunProgress{phase, done, total});
        }
    }
};
