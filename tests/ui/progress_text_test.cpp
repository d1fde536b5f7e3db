// The progress window's figures: the share done, and the time left once
// the rate has been seen for long enough.
#include "ui/progress_text.h"

#include "vcl/sysutils.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kMiB = 1 << 20;

struct Figures {
    uint64_t done, total;
    std::chrono::milliseconds elapsed;
    uint64_t doneSince;
    const char* shown;
};

TEST(ProgressText, TellsTheShareAndLaterTheTimeLeft) {
    const Figures table[] = {
        {0, 0, 10s, 0, ""},                                 // the total not known yet
        {0, 100 * kMiB, 0ms, 0, "0 %"},                     // nothing done
        {42 * kMiB, 100 * kMiB, 2999ms, 42 * kMiB, "42 %"}, // too early to tell
        {42 * kMiB, 100 * kMiB, 10s, 0, "42 %"},            // no rate seen
        {50 * kMiB, 100 * kMiB, 5s, 50 * kMiB, "50 %, zbývá 0:05"},
        {10 * kMiB, 100 * kMiB, 10s, 10 * kMiB, "10 %, zbývá 1:30"},
        {60 * kMiB, 100 * kMiB, 3s, 20 * kMiB, "60 %, zbývá 0:06"}, // the rate since the key
        {kMiB, 100 * kMiB, 60s, kMiB, "1 %, zbývá 99:00"},          // past an hour in minutes
        {999, 1000, 4s, 999, "99 %, zbývá 0:01"},                   // rounded up, never 0:00
        {1000, 1000, 4s, 1000, "100 %"},
        {2000, 1000, 4s, 2000, "100 %"}, // a grown input stops at the end
    };
    for (const Figures& f : table) {
        EXPECT_EQ(vcl::displayUtf8(ui::progressText(f.done, f.total, f.elapsed, f.doneSince)),
                  f.shown)
            << f.done << "/" << f.total;
    }
}

} // namespace
