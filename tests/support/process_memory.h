// A process's readable memory in pieces, for the tests that search it for
// a secret (Linux: /proc/PID/maps and /proc/PID/mem). Each piece overlaps
// the one before by overlap bytes, so that a copy across two is still
// seen once. Left out: mappings past a few GiB (a sanitizer's shadow, a
// reservation, not the program's data) and the reader's own buffer, which
// is mapped apart so that searching this very process sees no copy of
// ours.
#pragma once

#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace support {

// process: a number, or "self".
inline void forEachMemoryPiece(const std::string& process, size_t overlap,
                               const std::function<void(const char*, size_t)>& piece) {
    constexpr uintptr_t kPiece = uintptr_t{1} << 20;
    constexpr uint64_t kLargest = uint64_t{4} << 30;
    const size_t bufferSize = kPiece + overlap;
    void* mapped =
        mmap(nullptr, bufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return;
    }
    auto* buffer = static_cast<char*>(mapped);
    const auto own = reinterpret_cast<uintptr_t>(buffer);
    std::ifstream maps("/proc/" + process + "/maps");
    const int mem = open(("/proc/" + process + "/mem").c_str(), O_RDONLY);
    std::string line;
    while (mem >= 0 && std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string perms;
        fields >> range >> perms;
        if (perms.empty() || perms[0] != 'r') {
            continue;
        }
        const uintptr_t start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (uint64_t(end - start) > kLargest || (own >= start && own < end)) {
            continue;
        }
        for (uintptr_t at = start; at < end; at += kPiece) {
            const uintptr_t from = at > start ? at - overlap : at;
            const size_t size = std::min(end, at + kPiece) - from;
            const ssize_t got = pread(mem, buffer, size, off_t(from));
            if (got > 0) {
                piece(buffer, size_t(got));
            }
        }
    }
    if (mem >= 0) {
        close(mem);
    }
    munmap(mapped, bufferSize);
}

} // namespace support
