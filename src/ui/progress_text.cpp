/*
 * Words a run's progress as a whole percentage and, when the rate can be judged, the time left.
 */
#include "ui/progress_text.h"

#include "ui/texts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ui {

vcl::String progressText(uint64_t done, uint64_t total, std::chrono::milliseconds elapsed,
                         uint64_t doneSince) {
    // An unknown total would divide by zero below.
    if (total == 0) {
        return {};
    }
    // Keeps the share within 100 % and total - done from wrapping round.
    done = std::min(done, total);
    vcl::String text = std::to_string(done * 100 / total) + " %";
    if (elapsed < kEstimateAfter || doneSince == 0 || done == total) {
        return text;
    }
    // Whole seconds, rounded up: "0:00" would say the run is over.
    const double perByte = std::chrono::duration<double>(elapsed).count() / double(doneSince);
    // At 0.1 s a byte, 58 bytes left give 5.8 + 0.999, cut to 6: "0:06".
    const auto left = static_cast<unsigned long>(double(total - done) * perByte + 0.999);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lu:%02lu", left / 60, left % 60);
    return text + vcl::String(texts::timeLeft) + clock;
}

} // namespace ui
