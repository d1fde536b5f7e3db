// The engines' optional progress hook: told how far the input has been
// read, every few MiB and once when the reading is over (runs that fail to
// open or, decrypting, meet a wrong key never get that far).
#pragma once

#include <cstdint>
#include <functional>

// total is the input's size when the run opened it (0 when it has none).
using EngineProgress = std::function<void(uint64_t doneInputBytes, uint64_t totalInputBytes)>;

// Spaces out the calls of a hook that may be empty.
class ProgressTicker {
  public:
    explicit ProgressTicker(const EngineProgress& progress) : progress_(progress) {}

    // After each piece of input; the hook hears of it once enough is read.
    void tick(uint64_t done, uint64_t total) {
        if (progress_ && done - told_ >= kEvery) {
            told_ = done;
            progress_(done, total);
        }
    }

    void finish(uint64_t done, uint64_t total) {
        if (progress_) {
            progress_(done, total);
        }
    }

  private:
    static constexpr uint64_t kEvery = uint64_t{4} << 20;
    const EngineProgress& progress_;
    uint64_t told_ = 0;
};
