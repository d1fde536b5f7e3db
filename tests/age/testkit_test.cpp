// The age testkit's post-quantum files (C2SP's CCTV, age/testdata; the two
// that it keeps zlib-compressed stored inflated) and its armor files that
// another reader might take for something else: each through the
// decryptor with its identities, to the outcome its "expect" line names.
#include "age/age_file.h"
#include "age/gcrypt_primitives.h"
#include "age/key_parser.h"
#include "support/hex.h"
#include "support/memory_streams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace age;

struct Vector {
    std::multimap<std::string, std::string> fields;
    std::string file;
};

Vector load(const std::string& name) {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/testkit/" + name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Vector vector;
    const size_t end = text.find("\n\n");
    EXPECT_NE(end, std::string::npos) << name;
    for (size_t at = 0; at < end;) {
        const size_t next = text.find('\n', at);
        const std::string line = text.substr(at, next - at);
        const size_t colon = line.find(": ");
        vector.fields.emplace(line.substr(0, colon), line.substr(colon + 2));
        at = next + 1;
    }
    vector.file = text.substr(end + 2);
    return vector;
}

AgeStatus expected(const std::string& expect) {
    if (expect == "success") {
        return AgeOk;
    }
    if (expect == "no match") {
        return AgeNoIdentityMatched;
    }
    return AgeDamaged; // header, armor, HMAC or payload failure
}

std::string sha256Hex(const std::string& bytes) {
    Sha256 sha;
    sha.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint8_t digest[32];
    sha.final(digest);
    return toHex(digest, sizeof digest);
}

class Testkit : public ::testing::TestWithParam<const char*> {};

TEST_P(Testkit, GivesWhatItsExpectLineSays) {
    const Vector vector = load(GetParam());
    Identities identities;
    auto [from, to] = vector.fields.equal_range("identity");
    for (; from != to; ++from) {
        identities.push_back(parseIdentity(from->second));
        ASSERT_TRUE(identities.back()) << from->second;
    }
    MemorySource in(vector.file);
    MemorySink out;
    const std::string expect = vector.fields.find("expect")->second;
    EXPECT_EQ(int(decryptAge(in, identities, out)), int(expected(expect))) << expect;
    if (expect == "success") {
        EXPECT_EQ(sha256Hex(out.bytes), vector.fields.find("payload")->second);
    }
    // The reader of the formats takes none of them for a .kry file.
    EXPECT_TRUE(looksLikeAge(vector.file.substr(0, 1024)));
}

INSTANTIATE_TEST_SUITE_P(
    Cctv, Testkit,
    ::testing::Values("hybrid", "hybrid_and_x25519", "hybrid_bad_tag", "hybrid_currupted_enc_mlkem",
                      "hybrid_currupted_enc_x25519", "hybrid_extra_argument", "hybrid_grease",
                      "hybrid_identity", "hybrid_long_file_key", "hybrid_long_share",
                      "hybrid_low_order", "hybrid_multiple_recipients", "hybrid_no_match",
                      "hybrid_not_canonical_body", "hybrid_not_canonical_enc", "hybrid_short_share",
                      "hybrid_uppercase", "hybrid_x25519_arg", "armor_hybrid",
                      "armor_garbage_leading", "armor_whitespace_begin"),
    [](const auto& info) { return std::string(info.param); });

} // namespace
