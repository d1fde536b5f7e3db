// Walks fixtures/cases.txt: files made by OpenSSL (make-fixtures.sh), each
// with the status and the output that the engine must give for it.
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "kry/kry_format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

const std::string kFixtures = std::string(ZUNO_TEST_DATA) + "/fixtures/";

// One row of the table, with the fields in the order of its columns.
struct FixtureCase {
    std::string kind;
    std::string input;
    std::string keyHex;
    // Stays -1 when a row ends before this column. No engine returns a negative status, so such a
    // row fails its test.
    int status = -1;
    std::string expected; // "-": no output file
    // GoogleTest calls this to describe a failing parameter, which would otherwise appear as raw
    // bytes.
    friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.input; }
};

std::vector<FixtureCase> loadCases() {
    std::vector<FixtureCase> cases;
    std::istringstream table(readFile(kFixtures + "cases.txt"));
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        FixtureCase c;
        // Columns are split at white space, so no file name in the table may contain a space.
        std::istringstream(line) >> c.kind >> c.input >> c.keyHex >> c.status >> c.expected;
        cases.push_back(c);
    }
    return cases;
}

// Reads two digits per byte and drops an odd last digit: "414" gives the single byte 0x41. A pair
// that does not start as a hex number makes std::stoi throw.
ByteString fromHex(const std::string& hex) {
    ByteString bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

class Fixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixtures, GiveTheirStatusAndOutput) {
    const FixtureCase& c = GetParam();
    ASSERT_TRUE(exists(kFixtures + c.input)) << c.input;
    TempDir dir;
    // The engines write beside their input, so each case works on a copy and the fixtures folder
    // stays unchanged.
    const std::string input = dir / c.input;
    writeFile(input, readFile(kFixtures + c.input));
    std::string output;
    int status = -1;
    if (c.kind == "encrypt") {
        status = CEncrypt(fromHex(c.keyHex), input).status;
        output = encryptedFileName(input);
    } else {
        status = CDecrypt(fromHex(c.keyHex), input).status;
        output = decryptedFileName(input);
    }
    EXPECT_EQ(status, c.status);
    if (c.expected == "-") {
        EXPECT_FALSE(exists(output));
    } else {
        EXPECT_EQ(readFile(output), readFile(kFixtures + c.expected));
    }
    // The input and at most one output.
    EXPECT_LE(dir.entries().size(), 2u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, Fixtures, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                             std::string name = info.param.kind + "_" + info.param.input;
                             for (char& ch : name) {
                                 // Turns a-b.txt into a_b_txt, since GoogleTest allows no other
                                 // punctuation. Inputs of one kind that differ only in punctuation
                                 // would clash. The cast is needed because isalnum is undefined
                                 // for negative values.
                                 ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(Fixtures, TableIsThere) {
    // A lost row only removes a test from the suite above, so a shortened table has to be caught
    // here. Ten is a lower bound; rows can be added freely.
    EXPECT_GE(loadCases().size(), 10u);
}

} // namespace
