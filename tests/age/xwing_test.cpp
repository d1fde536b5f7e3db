// The MLKEM768-X25519 KEM against the X-Wing draft's vectors, and the
// public keys and shares it must refuse.
#include "age/xwing.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace age::xwing;
using Bytes = std::vector<uint8_t>;

// Reads lines of the form "name = hex" and skips blank lines, comments and others without " = ". A
// seed line opens a new case, so it has to come first in each, before anything is put into
// cases.back(). In "seed = 00ff" the separator is at 4 and the hex starts at 7.
std::vector<std::map<std::string, Bytes>> draftVectors() {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/fixtures/xwing-vectors.txt");
    EXPECT_TRUE(in);
    std::vector<std::map<std::string, Bytes>> cases;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, eq);
        if (name == "seed") {
            cases.emplace_back();
        }
        cases.back()[name] = fromHex(line.substr(eq + 3));
    }
    return cases;
}

std::string hex(const uint8_t* data, size_t size) {
    return toHex(data, size);
}

std::string hex(const Bytes& bytes) {
    return toHex(bytes.data(), bytes.size());
}

const uint8_t kSeed[kSeedSize] = {0x10, 0x20, 0x30};

TEST(XWing, DraftVectors) {
    const auto cases = draftVectors();
    ASSERT_EQ(cases.size(), 3u);
    for (const auto& c : cases) {
        uint8_t pk[kPublicKeySize];
        // Each step below takes its input from the vector and not from the step before, so that a
        // wrong key or ciphertext shows where it arises.
        publicKey(c.at("seed").data(), pk);
        EXPECT_EQ(hex(pk, sizeof pk), hex(c.at("pk")));
        EXPECT_TRUE(publicKeyValid(pk));

        uint8_t shared[kSharedSize], enc[kEncSize];
        ASSERT_TRUE(encapsulateDerand(c.at("pk").data(), c.at("eseed").data(), shared, enc));
        EXPECT_EQ(hex(enc, sizeof enc), hex(c.at("ct")));
        EXPECT_EQ(hex(shared, sizeof shared), hex(c.at("ss")));

        uint8_t opened[kSharedSize];
        ASSERT_TRUE(decapsulate(c.at("seed").data(), c.at("ct").data(), opened));
        EXPECT_EQ(hex(opened, sizeof opened), hex(c.at("ss")));
    }
}

TEST(XWing, RandomEncapsulationOpens) {
    uint8_t pk[kPublicKeySize], shared[kSharedSize], again[kSharedSize], enc[kEncSize],
        opened[kSharedSize];
    publicKey(kSeed, pk);
    ASSERT_TRUE(encapsulate(pk, shared, enc));
    // Overwrites enc, so what decapsulate opens below is the second secret, again.
    ASSERT_TRUE(encapsulate(pk, again, enc));
    EXPECT_NE(hex(shared, kSharedSize), hex(again, kSharedSize)) << "fresh randomness each time";
    ASSERT_TRUE(decapsulate(kSeed, enc, opened));
    EXPECT_EQ(hex(opened, kSharedSize), hex(again, kSharedSize));
}

// A changed byte in either half gives another secret: ML-KEM's implicit
// rejection, or X25519 on another point, both hashed by the combiner.
TEST(XWing, ChangedShareGivesAnotherSecret) {
    uint8_t pk[kPublicKeySize], shared[kSharedSize], enc[kEncSize], opened[kSharedSize];
    publicKey(kSeed, pk);
    ASSERT_TRUE(encapsulate(pk, shared, enc));
    // The ML-KEM-768 ciphertext takes 1088 bytes and the X25519 share the 32 after it. 0 and 1087
    // are thus the ends of the first half, while 1088 and 1118 lie in the second.
    for (const size_t at : {size_t(0), size_t(1087), size_t(1088), kEncSize - 2}) {
        uint8_t changed[kEncSize];
        std::copy(enc, enc + kEncSize, changed);
        changed[at] ^= 1;
        ASSERT_TRUE(decapsulate(kSeed, changed, opened)) << at;
        EXPECT_NE(hex(opened, kSharedSize), hex(shared, kSharedSize)) << at;
    }
}

struct BadKey {
    const char* name;
    // Where bytes replace those of a good key. 1184 is the length of the ML-KEM-768 key, so the
    // X25519 half starts there.
    size_t at;
    Bytes bytes;
};

// Points of order 1, 2, 4 and 8 on Curve25519 (u = 0, u = 1, and the
// order-8 point), and an ML-KEM coefficient of q.
TEST(XWing, PublicKeyValidRefuses) {
    uint8_t good[kPublicKeySize];
    publicKey(kSeed, good);
    // ML-KEM packs its coefficients in 12 bits, low bits first. q is 3329 = 0xd01, so byte 0
    // becomes 0x01 and the low half of byte 1 becomes 0xd; the high half belongs to the next
    // coefficient and is kept from the good key.
    const std::vector<BadKey> bad = {
        {"x25519-zero", 1184, Bytes(32, 0)},
        {"x25519-one", 1184, fromHex("01" + std::string(62, '0'))},
        {"x25519-order8", 1184,
         fromHex("e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800")},
        {"mlkem-coefficient-q", 0, {0x01, uint8_t((good[1] & 0xf0) | 0x0d)}},
    };
    for (const BadKey& b : bad) {
        uint8_t pk[kPublicKeySize];
        std::copy(good, good + kPublicKeySize, pk);
        std::copy(b.bytes.begin(), b.bytes.end(), pk + b.at);
        EXPECT_FALSE(publicKeyValid(pk)) << b.name;
        uint8_t shared[kSharedSize], enc[kEncSize];
        // encapsulate has to refuse the key by itself, without its caller having asked
        // publicKeyValid first.
        EXPECT_FALSE(encapsulate(pk, shared, enc)) << b.name;
    }
}

// An X25519 share of low order would make that half's secret known.
TEST(XWing, DecapsulateRefusesAllZeroX25519Secret) {
    uint8_t pk[kPublicKeySize], shared[kSharedSize], enc[kEncSize];
    publicKey(kSeed, pk);
    ASSERT_TRUE(encapsulate(pk, shared, enc));
    // u = 0 gives an all-zero X25519 result for any private key. The ML-KEM half stays as it was,
    // so the refusal can come from this half alone.
    std::fill(enc + 1088, enc + kEncSize, 0);
    EXPECT_FALSE(decapsulate(kSeed, enc, shared));
}

} // namespace
