// HPKE's base mode against RFC 9180, appendix A.5.1 (DHKEM(P-256,
// HKDF-SHA256), HKDF-SHA256, ChaCha20Poly1305), and the P-256 points that
// the tagged recipients carry compressed.
#include "age/hpke.h"
#include "age/p256.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace age;

// RFC 9180, A.5.1.
const std::string kInfo = "4f6465206f6e2061204772656369616e2055726e";
const std::string kSkEm = "7550253e1147aae48839c1f8af80d2770fb7a4c763afe7d0afa7e0f42a5b3689";
// Uncompressed P-256 points take 65 bytes here: 04, then 32 of x and 32 of y.
const std::string kPkRm = "04a697bffde9405c992883c5c439d6cc358170b51af72812333b015621dc0f40ba"
                          "d9bb726f68a5c013806a790ec716ab8669f84f6b694596c2987cf35baba2a006";
const std::string kSkRm = "a4d1c55836aa30f9b3fbb6ac98d338c877c2867dd3a77396d13f68d3ab150d3b";
const std::string kEnc = "04c07836a0206e04e31d8ae99bfd549380b072a1b1b82e563c935c095827824fc1"
                         "559eac6fb9e3c70cd3193968994e7fe9781aa103f5b50e934b5b2f387e381291";
const std::string kShared = "806520f82ef0b03c823b7fc524b6b55a088f566b9751b89551c170f4113bd850";
const std::string kKey = "a8f45490a92a3b04d1dbf6cf2c3939ad8bfc9bfcb97c04bffe116730c9dfe3fc";
const std::string kNonce = "726b4390ed2209809f58c693";
const std::string kPlain = "4265617574792069732074727574682c20747275746820626561757479";
const std::string kAad = "436f756e742d30";
const std::string kSealed = "6469c41c5c81d3aa85432531ecf6460ec945bde1eb428cb2fedf7a29f5a685b4cc"
                            "b0d057f03ea2952a27bb458b";

// The HPKE calls take info and the additional data as strings. The bytes go over one for one, zero
// bytes included, as the length comes from the iterators.
std::string text(const std::string& hex) {
    const auto bytes = fromHex(hex);
    return {bytes.begin(), bytes.end()};
}

TEST(Hpke, Rfc9180A51Encapsulation) {
    uint8_t enc[p256::kPointSize];
    uint8_t shared[hpke::kSharedSize];
    // Passing the published ephemeral key makes the encapsulation repeatable, so enc and the
    // secret can be compared with fixed strings. The vectors fromHex returns are temporaries that
    // live until the call ends, long enough for their data() pointers.
    ASSERT_TRUE(hpke::dhkemP256Encap(fromHex(kPkRm).data(), fromHex(kSkEm).data(), enc, shared));
    EXPECT_EQ(toHex(enc, sizeof enc), kEnc);
    EXPECT_EQ(toHex(shared, sizeof shared), kShared);
    uint8_t back[hpke::kSharedSize];
    // The recipient's side starts from the enc just made and its own secret key, and must reach
    // the same secret.
    ASSERT_TRUE(hpke::dhkemP256Decap(enc, fromHex(kSkRm).data(), back));
    EXPECT_EQ(toHex(back, sizeof back), kShared);
}

TEST(Hpke, Rfc9180A51KeyScheduleAndFirstSeal) {
    uint8_t key[hpke::kKeySize];
    uint8_t nonce[hpke::kNonceSize];
    // Starts from the published secret rather than from an encapsulation, so a failure here points
    // at the key schedule.
    hpke::keySchedule(hpke::kDhkemP256, fromHex(kShared).data(), text(kInfo), key, nonce);
    EXPECT_EQ(toHex(key, sizeof key), kKey);
    EXPECT_EQ(toHex(nonce, sizeof nonce), kNonce);

    const auto plain = fromHex(kPlain);
    // ChaCha20Poly1305 adds a 16-byte tag: 29 bytes of text become 45.
    std::vector<uint8_t> sealed(plain.size() + 16);
    hpke::seal(hpke::kDhkemP256, fromHex(kShared).data(), text(kInfo), plain.data(), plain.size(),
               sealed.data(), text(kAad));
    EXPECT_EQ(toHex(sealed.data(), sealed.size()), kSealed);
    std::vector<uint8_t> opened(plain.size());
    // The length handed to open is that of the text, 29, while the input buffer holds 45 bytes
    // with the tag.
    EXPECT_TRUE(hpke::open(hpke::kDhkemP256, fromHex(kShared).data(), text(kInfo), sealed.data(),
                           plain.size(), opened.data(), text(kAad)));
    EXPECT_EQ(opened, plain);
    // The suite is part of the key: another KEM's context does not open it.
    EXPECT_FALSE(hpke::open(hpke::kMlkemP256, fromHex(kShared).data(), text(kInfo), sealed.data(),
                            plain.size(), opened.data(), text(kAad)));
}

std::vector<uint8_t> compressed(const std::string& pointHex) {
    auto point = fromHex(pointHex);
    std::vector<uint8_t> out(point.begin(), point.begin() + 33);
    // The last byte of y, point[64], gives its parity and so the prefix: kPkRm ends in 06 and gets
    // 02, kEnc ends in 91 and gets 03. The two points thus try both roots.
    out[0] = uint8_t(0x02 | (point[64] & 1));
    return out;
}

TEST(P256, CompressedPointsComeBackWhole) {
    for (const std::string& point : {kPkRm, kEnc}) {
        uint8_t whole[p256::kPointSize];
        ASSERT_TRUE(p256::decompress(compressed(point).data(), whole));
        EXPECT_EQ(toHex(whole, sizeof whole), point);
    }
}

struct BadPoint {
    const char* name;
    std::vector<uint8_t> bytes;
};

class P256Refuses : public ::testing::TestWithParam<BadPoint> {};

TEST_P(P256Refuses, APointOffTheCurve) {
    uint8_t whole[p256::kPointSize];
    EXPECT_FALSE(p256::decompress(GetParam().bytes.data(), whole));
}

// Keeps the sound x of kPkRm, so that only the prefix can be the reason for a refusal.
std::vector<uint8_t> withPrefix(uint8_t prefix) {
    auto point = compressed(kPkRm);
    point[0] = prefix;
    return point;
}

std::vector<uint8_t> withX(const std::string& xHex) {
    auto point = fromHex("02" + xHex);
    return point;
}

// The last case's x is p itself, the smallest value that is out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, P256Refuses,
    ::testing::Values(
        BadPoint{"Uncompressed", withPrefix(0x04)}, BadPoint{"Infinity", withPrefix(0x00)},
        // x = 1 has no y: 1 - 3 + b is not a square modulo p.
        BadPoint{"NoRoot",
                 withX("0000000000000000000000000000000000000000000000000000000000000001")},
        BadPoint{"XNotBelowP",
                 withX("ffffffff00000001000000000000000000000000ffffffffffffffffffffffff")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(P256, UncompressedPointsAreChecked) {
    auto point = fromHex(kPkRm);
    EXPECT_TRUE(p256::valid(point.data()));
    // Flips the lowest bit of y, 06 to 07. For one x only y and p - y lie on the curve, so the
    // changed point lies off it.
    point[64] ^= 1;
    EXPECT_FALSE(p256::valid(point.data()));
    uint8_t enc[p256::kPointSize];
    uint8_t shared[hpke::kSharedSize];
    // The same bad point must stop encapsulation as well, rather than yield a secret from a point
    // outside the group.
    EXPECT_FALSE(hpke::dhkemP256Encap(point.data(), fromHex(kSkEm).data(), enc, shared));
}

} // namespace
