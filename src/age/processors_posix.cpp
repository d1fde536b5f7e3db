/*
 * Counts the processors the calling thread may run on, falling back to the hardware count, with 1
 * as the least.
 */
#include "age/chunk_pool.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace age {

unsigned usableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return unsigned(CPU_COUNT(&set));
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace age
