// A one-line progress display on standard error: percentage, throughput
// and time left, redrawn in place a few times a second at most. It stays
// silent unless it was enabled (stderr a terminal, a large amount of work).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Progress {
  public:
    Progress(uint64_t totalBytes, bool enabled);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // doneBytes of the total are through; note is shown after the figures.
    void update(uint64_t doneBytes, const std::string& note);
    // Clears the line, so later messages start at its beginning.
    void finish();

    // Large enough that a display is worth it.
    static constexpr uint64_t kThreshold = 64ull << 20;

  private:
    using Clock = std::chrono::steady_clock;

    uint64_t total_;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};

// "12.3 MB/s  zbývá 1:05" style text, exposed for its arithmetic.
std::string progressLine(uint64_t done, uint64_t total, double seconds);
