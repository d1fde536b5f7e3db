// What the progress window says under its bar: the share of the input done
// and, once the run has gone on long enough to tell, the time left at the
// rate seen so far.
#pragma once

#include "vcl/sysutils.h"

#include <chrono>
#include <cstdint>

namespace ui {

// An estimate before this would mostly tell the start's noise.
inline constexpr std::chrono::seconds kEstimateAfter{3};

// done of total bytes are through; doneSince of them in the last elapsed.
// "" while the total is unknown, "42 %", then "42 %, zbývá 1:05" (minutes
// and seconds, rounded up), as Windows-1250 bytes.
vcl::String progressText(uint64_t done, uint64_t total, std::chrono::milliseconds elapsed,
                         uint64_t doneSince);

} // namespace ui
