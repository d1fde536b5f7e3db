// The bulk calls must give exactly the bytes of the reference cipher, in
// place or not, on every path: the dispatching calls, the AES-NI path and
// the reference fallback.
#include "crypto/aes.h"
#include "crypto/aes_bulk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The three ways a bulk call is reached: Dispatch through the CAesCipher members, Hardware and
// Fallback straight into aesbulk. Naming the fallback directly gets it tested even where the CPU
// has AES instructions. The numeric values index the array of names in caseName, so both must keep
// the same order.
enum class Path { Dispatch, Hardware, Fallback };
enum class Direction { Encrypt, Decrypt };

using Bulk = std::function<void(CAesCipher&, const uint8_t*, uint8_t*, size_t)>;

// Gives every path and direction one call signature, so the test body needs no branches. The
// lambdas capture enc by value because they outlive this call.
Bulk bulkFor(Path path, Direction dir) {
    const bool enc = dir == Direction::Encrypt;
    switch (path) {
    case Path::Dispatch:
        return [enc](CAesCipher& a, const uint8_t* s, uint8_t* d, size_t n) {
            enc ? a.CipherBlocks(s, d, n) : a.InvCipherBlocks(s, d, n);
        };
    case Path::Hardware:
        return [enc](CAesCipher& a, const uint8_t* s, uint8_t* d, size_t n) {
            enc ? aesbulk::cipherHardware(a.RoundKey, a.Nr, s, d, n)
                : aesbulk::invCipherHardware(a.RoundKey, a.Nr, s, d, n);
        };
    // Leaves the switch for the last return, which serves the fallback and also guarantees that
    // every way through the function returns a callable.
    case Path::Fallback:
        break;
    }
    return [enc](CAesCipher& a, const uint8_t* s, uint8_t* d, size_t n) {
        enc ? aesbulk::cipherReference(a, s, d, n) : aesbulk::invCipherReference(a, s, d, n);
    };
}

// One block at a time through the byte-wise reference, on its own object.
std::vector<uint8_t> referenceOf(const CAesCipher& keyed, Direction dir,
                                 const std::vector<uint8_t>& src) {
    // Cipher and InvCipher work through the in and out members, so a copy keeps the object under
    // test as it was. The loop needs a size that is a multiple of 16; an empty source gives an
    // empty result.
    CAesCipher aes = keyed;
    std::vector<uint8_t> dst(src.size());
    for (size_t i = 0; i < src.size(); i += 16) {
        std::memcpy(aes.in, src.data() + i, 16);
        dir == Direction::Encrypt ? aes.Cipher() : aes.InvCipher();
        std::memcpy(dst.data() + i, aes.out, 16);
    }
    return dst;
}

using Case = std::tuple<Path, Direction, size_t, bool>; // path, direction, blocks, in place

class BulkMatchesReference : public testing::TestWithParam<Case> {};

TEST_P(BulkMatchesReference, ByteForByte) {
    const auto [path, dir, blocks, inPlace] = GetParam();
    // Skipped, not failed: the hardware functions need instructions this CPU may lack.
    if (path == Path::Hardware && !aesbulk::hardwareAvailable())
        GTEST_SKIP() << "no AES instructions here";

    // The seed leaves out the path, so all three paths see the same keys and data for one shape.
    // Direction and inPlace fill 0 to 3 below blocks * 4, which keeps shapes apart: 3 blocks,
    // Decrypt, in place gives 12 + 2 + 1 = 15.
    std::mt19937 rng(unsigned(blocks * 4 + int(dir) * 2 + inPlace));
    for (int trial = 0; trial < 4; ++trial) {
        uint8_t key[16];
        for (auto& b : key)
            b = uint8_t(rng());
        CAesCipher aes;
        aes.setKeySize();
        aes.KeyExpansion(key);

        std::vector<uint8_t> src(16 * blocks);
        for (auto& b : src)
            b = uint8_t(rng());
        const auto expected = referenceOf(aes, dir, src);

        // A guard byte past the end shows nothing beyond count blocks is written.
        std::vector<uint8_t> buffer(src.size() + 1, 0x5e);
        const uint8_t* from = src.data();
        if (inPlace) {
            std::copy(src.begin(), src.end(), buffer.begin());
            from = buffer.data();
        }
        bulkFor(path, dir)(aes, from, buffer.data(), blocks);

        // Compares only the expected bytes and leaves the guard to the next check. With 0 blocks
        // nothing is compared, and the guard is the buffer's sole byte.
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()))
            << "trial " << trial;
        ASSERT_EQ(buffer.back(), 0x5e);
    }
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    const auto [path, dir, blocks, inPlace] = info.param;
    const char* paths[] = {"Dispatch", "Hardware", "Fallback"};
    return std::string(paths[int(path)]) + (dir == Direction::Encrypt ? "Cipher" : "InvCipher") +
           std::to_string(blocks) + (inPlace ? "InPlace" : "OutOfPlace");
}

// 3 paths, 2 directions, 8 counts and 2 placements give 96 cases. The counts include zero and lie
// on both sides of 4 and of 8.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BulkMatchesReference,
    testing::Combine(testing::Values(Path::Dispatch, Path::Hardware, Path::Fallback),
                     testing::Values(Direction::Encrypt, Direction::Decrypt),
                     testing::Values(size_t(0), size_t(1), size_t(3), size_t(4), size_t(7),
                                     size_t(8), size_t(9), size_t(1000)),
                     testing::Bool()),
    caseName);

TEST(AesBulk, ReportsTheSamePathItTakes) {
    EXPECT_EQ(CAesCipher::hasHardwareAes(), aesbulk::hardwareAvailable());
}

} // namespace
