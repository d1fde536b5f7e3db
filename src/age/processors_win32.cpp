/*
 * Counts the processors in this process's affinity mask, falling back to the hardware count, with
 * 1 as the least.
 */
#include "age/chunk_pool.h"

#include <algorithm>
#include <bit>
#include <thread>

#include <windows.h>

namespace age {

unsigned usableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return unsigned(std::popcount(process));
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace age
