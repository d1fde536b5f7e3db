// The engines' side of the run hooks: progress told every few MiB of
// input and once at the end, and the cancel flag looked at between pieces.
#pragma once

#include "files/os_file.h"
#include "files/run_hooks.h"

#include <cstdint>

class RunTicker {
  public:
    RunTicker(const RunHooks& hooks, const InputFile& input) : hooks_(hooks), input_(input) {}

    // After each piece of input: the hook hears of it once enough is read.
    // False when the run is to stop.
    bool tick() {
        const uint64_t done = input_.bytesRead();
        // The key is there: say so at once, not a few MiB later.
        if (done - told_ >= kEvery || derivingKey_) {
            derivingKey_ = false;
            told_ = done;
            hooks_.tell(RunPhase::Working, done, input_.size());
        }
        return !hooks_.cancelled();
    }

    // The reading is over: the last count, whatever was told before.
    void finish() const { hooks_.tell(RunPhase::Working, input_.bytesRead(), input_.size()); }

    // Before scrypt, which no flag can stop; false when the run is to stop.
    bool derivingKey() {
        derivingKey_ = true;
        hooks_.tell(RunPhase::DerivingKey, input_.bytesRead(), input_.size());
        return !hooks_.cancelled();
    }

    bool cancelled() const { return hooks_.cancelled(); }

  private:
    static constexpr uint64_t kEvery = uint64_t{4} << 20;
    const RunHooks& hooks_;
    const InputFile& input_;
    uint64_t told_ = 0;
    bool derivingKey_ = false;
};
