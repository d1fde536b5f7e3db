// The payload's threads follow the processors the process may use, as
// taskset or a job object restricts them.
#include "age/chunk_pool.h"

#include <gtest/gtest.h>

#include <bit>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace {

#if defined(_WIN32)
TEST(UsableProcessors, FollowTheProcessAffinity) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_EQ(age::usableProcessors(), unsigned(std::popcount(process)));
    // Keeps only the lowest set bit, since adding 1 to the complement gives the two's complement:
    // 0b0110 becomes 0b0010.
    const DWORD_PTR one = process & (~process + 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), one));
    EXPECT_EQ(age::usableProcessors(), 1u);
    // The affinity belongs to the whole process, so later tests would run on one processor without
    // this.
    SetProcessAffinityMask(GetCurrentProcess(), process);
}
#elif defined(__linux__)
TEST(UsableProcessors, FollowTheAffinity) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(age::usableProcessors(), unsigned(CPU_COUNT(&all)));
    int first = 0;
    // Processor 0 may be outside the allowed set, so the first allowed one is searched for; the
    // kernel refuses a set with none of its processors.
    while (!CPU_ISSET(first, &all)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(age::usableProcessors(), 1u);
    sched_setaffinity(0, sizeof all, &all);
}
#endif

} // namespace
