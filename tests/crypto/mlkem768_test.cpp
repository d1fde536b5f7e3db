// ML-KEM-768 against NIST's ACVP vectors and C2SP's CCTV ones: key
// generation, encapsulation, decapsulation with implicit rejection, the
// modulus check and the decapsulation key's hash check.
#include "crypto/keccak.h"
#include "crypto/mlkem768.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string> fixtureLines(const std::string& name) {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/fixtures/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string f; in >> f;) {
        out.push_back(f);
    }
    return out;
}

// The ACVP file's records of one kind, each its fields after the kind.
std::vector<std::vector<std::string>> acvp(const std::string& kind) {
    std::vector<std::vector<std::string>> records;
    for (const std::string& line : fixtureLines("mlkem768-acvp.txt")) {
        auto f = fields(line);
        if (f[0] == kind) {
            records.emplace_back(f.begin() + 1, f.end());
        }
    }
    return records;
}

// A CCTV file of "name = hex" lines, one case after another.
std::vector<std::map<std::string, Bytes>> cctv(const std::string& name, const std::string& first) {
    std::vector<std::map<std::string, Bytes>> cases;
    for (const std::string& line : fixtureLines(name)) {
        const auto f = fields(line);
        if (f[0] == first) {
            cases.emplace_back();
        }
        cases.back()[f[0]] = fromHex(f[2]);
    }
    return cases;
}

std::string sha3(const uint8_t* data, size_t size) {
    uint8_t digest[32];
    keccak::sha3_256(data, size, digest);
    return toHex(digest, sizeof digest);
}

SecretBytes secret(const Bytes& bytes) {
    return SecretBytes(bytes.data(), bytes.size());
}

struct KeyPair {
    uint8_t ek[mlkem768::kEncapsKeySize];
    SecretBytes dk;
};

void keyGen(const std::string& d, const std::string& z, KeyPair& keys) {
    mlkem768::keyGen(fromHex(d).data(), fromHex(z).data(), keys.ek, keys.dk);
}

TEST(MlKem768Acvp, KeyGenFromDAndZ) {
    const auto records = acvp("keygen");
    ASSERT_EQ(records.size(), 25u);
    for (const auto& r : records) {
        KeyPair keys;
        keyGen(r[1], r[2], keys);
        EXPECT_EQ(sha3(keys.ek, sizeof keys.ek), r[3]) << "tcId " << r[0];
        EXPECT_EQ(sha3(keys.dk.bytes(), keys.dk.size()), r[4]) << "tcId " << r[0];
    }
}

TEST(MlKem768Acvp, EncapsFromM) {
    const auto records = acvp("encaps");
    ASSERT_EQ(records.size(), 25u);
    for (const auto& r : records) {
        uint8_t shared[32], c[mlkem768::kCiphertextSize];
        ASSERT_TRUE(mlkem768::encaps(fromHex(r[1]).data(), fromHex(r[2]).data(), shared, c));
        EXPECT_EQ(sha3(c, sizeof c), r[3]) << "tcId " << r[0];
        EXPECT_EQ(toHex(shared, sizeof shared), r[4]) << "tcId " << r[0];
    }
}

// Valid ciphertexts and modified ones, whose secret is the implicit rejection's.
TEST(MlKem768Acvp, DecapsWithImplicitRejection) {
    const auto records = acvp("decaps");
    ASSERT_EQ(records.size(), 20u);
    for (const auto& r : records) {
        KeyPair keys;
        keyGen(r[1], r[2], keys);
        ASSERT_EQ(sha3(keys.dk.bytes(), keys.dk.size()), r[3]) << "tcId " << r[0];
        uint8_t shared[32];
        ASSERT_TRUE(mlkem768::decaps(keys.dk, fromHex(r[4]).data(), shared));
        EXPECT_EQ(toHex(shared, sizeof shared), r[5]) << "tcId " << r[0];
    }
}

TEST(MlKem768Acvp, EncapsKeyModulusCheck) {
    for (const auto& r : acvp("ekcheck")) {
        const Bytes ek = fromHex(r[1]);
        const bool valid = r[2] == "1";
        EXPECT_EQ(mlkem768::encapsKeyValid(ek.data()), valid) << "tcId " << r[0];
        uint8_t shared[32] = {}, c[mlkem768::kCiphertextSize] = {};
        const uint8_t m[32] = {7};
        EXPECT_EQ(mlkem768::encaps(ek.data(), m, shared, c), valid) << "tcId " << r[0];
    }
}

// A decapsulation key whose stored hash of ek is wrong is refused, not used.
TEST(MlKem768Acvp, DecapsKeyHashCheck) {
    const uint8_t c[mlkem768::kCiphertextSize] = {};
    for (const auto& r : acvp("dkcheck")) {
        uint8_t shared[32];
        EXPECT_EQ(mlkem768::decaps(secret(fromHex(r[1])), c, shared), r[2] == "1")
            << "tcId " << r[0];
    }
}

TEST(MlKem768, DecapsRefusesAKeyOfAnotherSize) {
    KeyPair keys;
    keyGen(std::string(64, '1'), std::string(64, '2'), keys);
    const uint8_t c[mlkem768::kCiphertextSize] = {};
    uint8_t shared[32];
    for (const size_t size :
         {size_t(0), mlkem768::kDecapsKeySize - 1, mlkem768::kDecapsKeySize + 1}) {
        SecretBytes dk = keys.dk;
        dk.resize(size);
        EXPECT_FALSE(mlkem768::decaps(dk, c, shared)) << size;
    }
}

// Every coefficient position and every value from q to 4095, one at a time.
TEST(MlKem768Cctv, ModulusCheckRefusesEachUnreducedCoefficient) {
    const auto lines = fixtureLines("mlkem768-modulus.txt");
    ASSERT_EQ(lines.size(), 781u);
    const Bytes base = fromHex(fields(lines[0])[1]);
    ASSERT_TRUE(mlkem768::encapsKeyValid(base.data()));
    for (size_t n = 1; n < lines.size(); ++n) {
        const auto f = fields(lines[n]);
        const int index = std::stoi(f[0]);
        const unsigned value = unsigned(std::stoi(f[1]));
        Bytes ek = base;
        uint8_t* at = ek.data() + index / 2 * 3;
        if (index % 2 == 0) {
            at[0] = uint8_t(value);
            at[1] = uint8_t((at[1] & 0xf0) | (value >> 8));
        } else {
            at[1] = uint8_t((at[1] & 0x0f) | ((value & 15) << 4));
            at[2] = uint8_t(value >> 4);
        }
        EXPECT_FALSE(mlkem768::encapsKeyValid(ek.data())) << lines[n];
    }
}

// Keys whose matrix needs far more SHAKE128 output than usual. Their ek and
// dk were made with the draft's key generation (G(d) without k), so only
// encapsulation and decapsulation, which did not change, are checked.
TEST(MlKem768Cctv, UnluckySampling) {
    const auto cases = cctv("mlkem768-unluckysample.txt", "d");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        uint8_t shared[32], ct[mlkem768::kCiphertextSize];
        ASSERT_TRUE(mlkem768::encaps(c.at("ek").data(), c.at("m").data(), shared, ct));
        EXPECT_EQ(toHex(ct, sizeof ct), toHex(c.at("c").data(), c.at("c").size()));
        EXPECT_EQ(toHex(shared, 32), toHex(c.at("K").data(), 32));
        uint8_t opened[32];
        ASSERT_TRUE(mlkem768::decaps(secret(c.at("dk")), ct, opened));
        EXPECT_EQ(toHex(opened, 32), toHex(c.at("K").data(), 32));
    }
}

// Ciphertexts whose re-encryption matches up to a zero byte: a comparison
// that stops there would take them as valid.
TEST(MlKem768Cctv, StrcmpCiphertextsAreRejected) {
    const auto cases = cctv("mlkem768-strcmp.txt", "dk");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        uint8_t shared[32];
        ASSERT_TRUE(mlkem768::decaps(secret(c.at("dk")), c.at("c").data(), shared));
        EXPECT_EQ(toHex(shared, 32), toHex(c.at("K").data(), 32));
    }
}

// The pq-crystals runs accumulated as C2SP's CCTV describes them: inputs
// from a SHAKE128 stream, every output into another. CCTV's digest
// (f7db260e...) is for the draft's key generation; this one, for the final
// G(d || k), is the one BoringSSL's and LibreSSL's tests of the same run
// give. 10,000 runs because that is the count both publish; a few seconds.
TEST(MlKem768Cctv, Accumulated10000) {
    keccak::Shake rng(keccak::Shake::k128), out(keccak::Shake::k128);
    for (int i = 0; i < 10000; ++i) {
        uint8_t d[32], z[32], m[32], bad[mlkem768::kCiphertextSize];
        rng.squeeze(d, 32);
        rng.squeeze(z, 32);
        rng.squeeze(m, 32);
        rng.squeeze(bad, sizeof bad);
        KeyPair keys;
        mlkem768::keyGen(d, z, keys.ek, keys.dk);
        uint8_t shared[32], ct[mlkem768::kCiphertextSize], opened[32], rejected[32];
        ASSERT_TRUE(mlkem768::encaps(keys.ek, m, shared, ct));
        ASSERT_TRUE(mlkem768::decaps(keys.dk, ct, opened));
        ASSERT_EQ(toHex(opened, 32), toHex(shared, 32)) << "run " << i;
        ASSERT_TRUE(mlkem768::decaps(keys.dk, bad, rejected));
        out.absorb(keys.ek, sizeof keys.ek);
        out.absorb(keys.dk.bytes(), keys.dk.size());
        out.absorb(ct, sizeof ct);
        out.absorb(shared, 32);
        out.absorb(rejected, 32);
    }
    uint8_t digest[32];
    out.squeeze(digest, 32);
    EXPECT_EQ(toHex(digest, 32),
              "f959d18d3d1180121433bf0e05f11e7908cf9d03edc150b2b07cb90bef5bc1c1");
}

} // namespace
