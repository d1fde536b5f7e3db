// MD5 against RFC 1321 A.5, the padding boundaries, split updates and the
// wipe of the one-shot context.
#include "crypto/md5.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifdef ZUNO_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

// Runs the one-shot md5. The length stays signed so that tests can pass zero and negative values
// through unchanged.
std::string digestOf(const uint8_t* data, int32_t length) {
    uint8_t out[16];
    md5(data, length, out);
    return toHex(out, 16);
}

// Takes the length from the string object, so zero bytes inside a std::string count. A plain C
// string argument is converted first and ends at its first zero byte.
std::string digestOf(const std::string& text) {
    return digestOf(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

// Bytes that are neither text nor a repeating single value.
std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    // Because 7 is odd, the low byte runs through all 256 values before it repeats: 3, 10, 17 and
    // so on, with index 37 wrapping from 262 to 6. Shorter patterns are prefixes of longer ones.
    // The fixed digests below depend on this formula.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

const std::string emptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

struct TextVector {
    const char* message;
    const char* digest;
};

class Rfc1321Suite : public testing::TestWithParam<TextVector> {};

TEST_P(Rfc1321Suite, DigestMatches) {
    EXPECT_EQ(digestOf(GetParam().message), GetParam().digest);
}

// RFC 1321 appendix A.5.
INSTANTIATE_TEST_SUITE_P(
    AppendixA5, Rfc1321Suite,
    testing::Values(TextVector{"", "d41d8cd98f00b204e9800998ecf8427e"},
                    TextVector{"a", "0cc175b9c0f1b6a831c399e269772661"},
                    TextVector{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                    TextVector{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    TextVector{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                    TextVector{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                               "d174ab98d277d9f5a5611c2c9f419d9f"},
                    TextVector{
                        "1234567890123456789012345678901234567890123456789012345678901234567890"
                        "1234567890",
                        "57edf4a22be3c955ac49da2e2107b67a"}));

// The pointer refers to real bytes throughout, so a length misread as positive would change the
// digest. INT32_MIN is included because its negation does not fit in int32_t.
TEST(Md5, NonPositiveLengthGivesEmptyDigest) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(digestOf(bytes, 0), emptyDigest);
    EXPECT_EQ(digestOf(bytes, -1), emptyDigest);
    EXPECT_EQ(digestOf(bytes, INT32_MIN), emptyDigest);
}

// One and three zero bytes must differ from each other and from the empty message, so the zeros
// are hashed as data and are not taken for an end mark.
TEST(Md5, ZeroBytesCountLikeAnyOther) {
    const uint8_t zeros[3] = {0, 0, 0};
    EXPECT_EQ(digestOf(zeros, 1), "93b885adfe0da089cdf634904fd59f71");
    EXPECT_EQ(digestOf(zeros, 3), "693e9af84d3dfcc71e640e005bdc5e2e");
}

struct LengthVector {
    size_t length;
    const char* digest; // of pattern(length)
};

class PaddingBoundary : public testing::TestWithParam<LengthVector> {};

// Padding needs one marker byte and eight length bytes. 55 bytes still fit one block, as 55 + 1 +
// 8 = 64, while 56 push the length into a second; 119 and 120 repeat this one block later. 63 to
// 65 and 127 to 129 surround the block edges themselves.
TEST_P(PaddingBoundary, DigestMatches) {
    const auto bytes = pattern(GetParam().length);
    EXPECT_EQ(digestOf(bytes.data(), int32_t(bytes.size())), GetParam().digest);
}

// Computed once with an independent MD5 so the Windows build, which has
// no oracle library, checks the same boundaries.
INSTANTIATE_TEST_SUITE_P(Lengths, PaddingBoundary,
                         testing::Values(LengthVector{1, "8666683506aacd900bbd5a74ac4edf68"},
                                         LengthVector{55, "52c0e574e1198de5fe3f8f11440dcb1b"},
                                         LengthVector{56, "46c9907fc908ee68b1e7b8e71286a518"},
                                         LengthVector{57, "1c805dd236c35cab25fcb1bc73802c51"},
                                         LengthVector{63, "a62f6d59e837867693f042f5b8f5a236"},
                                         LengthVector{64, "7160b8fb5e9e4023d549c3971fbaeead"},
                                         LengthVector{65, "70bd662e7aefbda85a0f7244167b7897"},
                                         LengthVector{119, "e84905d4214f4d1ca56c2cdcc152b143"},
                                         LengthVector{120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
                                         LengthVector{127, "acce2474d6cc8302120d09c818d17ef7"},
                                         LengthVector{128, "10b2da1a82f16d99a81a7203fe9f02cb"},
                                         LengthVector{129, "03fefbbcebe2959cf2270241aafe0250"},
                                         LengthVector{1000, "10046f077f2082ac19676b8079f1cb1a"}),
                         [](const auto& info) {
                             return "length" + std::to_string(info.param.length);
                         });

#ifdef ZUNO_HAVE_OPENSSL
// Covers 301 lengths, from the empty message past the block edges at 64, 128, 192 and 256, so it
// also checks the lengths the fixed table leaves out.
TEST(Md5, AgreesWithOpenSslForEveryLengthUpTo300) {
    const auto bytes = pattern(300);
    for (size_t n = 0; n <= bytes.size(); ++n) {
        uint8_t expected[16];
        unsigned size = 0;
        ASSERT_EQ(EVP_Digest(bytes.data(), n, expected, &size, EVP_md5(), nullptr), 1);
        EXPECT_EQ(digestOf(bytes.data(), int32_t(n)), toHex(expected, 16)) << "length " << n;
    }
}
#endif

// Feeds the message in three parts cut at a and b. Parts may be empty: a = 0 empties the first and
// b = a the middle one. With a = 60 and b = 73 the middle part must first complete the 64-byte
// block with 4 bytes and then keep 9 for later.
TEST(Md5, SplitUpdatesGiveTheSameDigest) {
    const auto bytes = pattern(200);
    const std::string whole = digestOf(bytes.data(), int32_t(bytes.size()));
    for (size_t a = 0; a <= bytes.size(); ++a) {
        for (size_t b = a; b <= bytes.size(); b += 13) {
            Md5Context ctx;
            md5Starts(&ctx);
            md5Update(&ctx, bytes.data(), int32_t(a));
            md5Update(&ctx, bytes.data() + a, int32_t(b - a));
            md5Update(&ctx, bytes.data() + b, int32_t(bytes.size() - b));
            uint8_t out[16];
            md5Finish(&ctx, out);
            ASSERT_EQ(toHex(out, 16), whole) << "split at " << a << " and " << b;
        }
    }
}

// No call here brings a whole block, so each of the 15 full blocks is gathered in the context's
// buffer. The expected digest is the one listed for length 1000 in the boundary table; changing
// pattern means changing both.
TEST(Md5, ByteAtATimeGivesTheSameDigest) {
    const auto bytes = pattern(1000);
    Md5Context ctx;
    md5Starts(&ctx);
    for (uint8_t b : bytes)
        md5Update(&ctx, &b, 1);
    uint8_t out[16];
    md5Finish(&ctx, out);
    EXPECT_EQ(toHex(out, 16), "10046f077f2082ac19676b8079f1cb1a");
}

TEST(Md5, OneShotLeavesOnlyZeroBytesInItsContext) {
    Md5Context ctx;
    // Filled with a nonzero value first, so a zero found afterwards was written by md5 and was not
    // there by chance. 100 bytes are one block plus 36 left in the buffer.
    std::memset(&ctx, 0xa5, sizeof ctx);
    const auto bytes = pattern(100); // leaves a partial block in the buffer
    uint8_t out[16];
    md5(bytes.data(), int32_t(bytes.size()), out, ctx);

    const auto* raw = reinterpret_cast<const uint8_t*>(&ctx);
    // Walks the raw object over its full size, so no field or area of the context is left out.
    for (size_t i = 0; i < sizeof ctx; ++i)
        ASSERT_EQ(raw[i], 0) << "byte " << i;
    // The digest must still be right, which means the wipe may not come before the result is
    // written out.
    EXPECT_EQ(toHex(out, 16), digestOf(bytes.data(), int32_t(bytes.size())));
}

// Marks the whole context before md5Starts, so the reserved areas must keep 0x5a through start,
// update and finish. 150 bytes give two full blocks and a remainder of 22, so both block
// processing and buffering run. Only the one-shot call, tested above, clears these areas as well.
TEST(Md5, UpdateLeavesReservedAreasAlone) {
    Md5Context ctx;
    std::memset(&ctx, 0x5a, sizeof ctx);
    md5Starts(&ctx);
    const auto bytes = pattern(150);
    md5Update(&ctx, bytes.data(), int32_t(bytes.size()));
    uint8_t out[16];
    md5Finish(&ctx, out);
    for (const auto& area : ctx.reserved)
        for (uint8_t b : area)
            ASSERT_EQ(b, 0x5a);
}

} // namespace
