/*
 * Draws a progress line on standard error and erases it again. update() drops calls that come too
 * soon after the last drawing and has progressLine() format the rest; finish(), which the
 * destructor also runs, writes only if a line is showing.
 */
#include "cli/progress.h"

#include "cli/console.h"
#include "czech/cli_texts.h"

#include <cstdio>

namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);
}

// Starting lastDraw_ one interval back lets the first update() draw at once; start_ must stay
// declared before it.
Progress::Progress(uint64_t totalBytes, bool enabled)
    : total_(totalBytes), enabled_(enabled && totalBytes > kThreshold), start_(Clock::now()),
      lastDraw_(start_ - kRedrawEvery) {}

Progress::~Progress() {
    finish();
}

void Progress::update(uint64_t doneBytes, const std::string& note) {
    const auto now = Clock::now();
    if (!enabled_ || now - lastDraw_ < kRedrawEvery) {
        return;
    }
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = "\r";
    line += progressLine(doneBytes, total_, seconds);
    if (!note.empty()) {
        line.append("  ").append(note);
    }
    line += kEraseToLineEnd; // erase what a longer earlier line left behind
    writeError(line);
    drawn_ = true;
}

void Progress::finish() {
    if (drawn_) {
        writeError("\r" + std::string(kEraseToLineEnd));
        drawn_ = false;
    }
}

std::string progressLine(uint64_t done, uint64_t total, double seconds) {
    const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / total;
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    char text[96];
    if (rate > 0 && done < total) {
        // The test above keeps the unsigned subtraction from wrapping. With 100 MB of 750 MB done
        // in 10 s, the rate is 10 MB/s and left is 65, shown as 1 and 5.
        const auto left = static_cast<unsigned long>((total - done) / rate + 0.5);
        std::snprintf(text, sizeof text, msg::kProgressTimeLeft, fraction * 100, rate / 1e6,
                      left / 60, left % 60);
    } else {
        std::snprintf(text, sizeof text, "%3.0f %%  %.1f MB/s", fraction * 100, rate / 1e6);
    }
    return text;
}
