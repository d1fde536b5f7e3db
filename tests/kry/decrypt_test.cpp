/*
 * Runs CDecrypt on files in a fresh temporary folder and checks the status, the bytes of the .dec
 * output and which files are left. Plain contents and bad folder setups come as two tables, each
 * run by a parameterized test; staged situations have tests of their own. Input is mostly built
 * with kryOf, and in the round trip by CEncrypt itself. A refused run must leave the folder as it
 * was, while DecryptIncomplete still writes the whole blocks it found. The tests that need Unix
 * permissions or a file size limit are left out on Windows.
 */
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "support/engine_test_util.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#ifndef _WIN32
#include "support/child_process.h"
#include <sys/stat.h>
#endif

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// One block as decryption gives it back, filled with spaces: "hello" gets 11 of them. It takes at
// most 16 bytes; with more, the subtraction would wrap around and the string constructor throw.
std::string block(const std::string& bytes) {
    return bytes + std::string(16 - bytes.size(), ' ');
}

struct DecryptCase {
    const char* name;
    std::string kry;
    uint8_t status;
    std::string output;
    // Only a case that decrypts with another key has to name it.
    ByteString key = kKey;
    // googletest finds this friend by argument lookup and prints the name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const DecryptCase& c, std::ostream* os) { *os << c.name; }
};

class Decryption : public ::testing::TestWithParam<DecryptCase> {};

TEST_P(Decryption, GivesStatusAndText) {
    const DecryptCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "in.kry", c.kry);
    CDecrypt job(c.key, dir / "in.kry");
    EXPECT_EQ(job.status, c.status);
    EXPECT_EQ(readFile(dir / "in.kry"), c.kry);
    // A wrong key must not even create in.dec; the other statuses in this table do create it, if
    // only as an empty file.
    if (c.status == DecryptWrongKey) {
        EXPECT_EQ(dir.entries(), std::set<std::string>{"in.kry"});
    } else {
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.kry", "in.dec"}));
        EXPECT_EQ(readFile(dir / "in.dec"), c.output);
    }
}

std::vector<DecryptCase> decryptCases() {
    const std::string twoBlocks = kryOf(kKey, "first block ....second block ...");
    std::string wrongLast = kryOf(kKey, "text");
    // Flips one bit in the last of the 16 header bytes, which a comparison stopping a byte early
    // would miss.
    wrongLast[15] ^= 1;
    // A zero byte ends the text of its own block only: the block starting with zero gives nothing,
    // "cut\0here........" gives "cut", and the block after it is still written. LF becomes CR LF
    // whatever stands before it, so the CR LF in LineEnds comes out as CR CR LF; those 8 bytes are
    // then filled up with 8 spaces. 0x1A does not end the text here, as it does when encrypting.
    std::vector<DecryptCase> cases = {
        {"HeaderOnly", kKey, DecryptOk, ""},
        {"FillSpacesKept", kryOf(kKey, "hello"), DecryptOk, block("hello")},
        {"TwoBlocksTail7", twoBlocks + "1234567", DecryptIncomplete,
         "first block ....second block ..."},
        {"WrongLastHeaderByte", wrongLast, DecryptWrongKey, ""},
        {"ZeroBytesInKey", kryOf(kZeroKey, "zero key"), DecryptOk, block("zero key"), kZeroKey},
        {"BlockStartingWithZero", kryOf(kKey, "\0 dropped block."s + "kept"), DecryptOk,
         block("kept")},
        {"ZeroInsideBlock", kryOf(kKey, "cut\0here........"s + "next"), DecryptOk,
         "cut" + block("next")},
        {"LineEnds", kryOf(kKey, "a\nb\r\nc\rd"), DecryptOk,
         "a\r\nb\r\r\nc\rd" + std::string(8, ' ')},
        {"EndOfTextAndHighBytes", kryOf(kKey, "\x1A\x80\xFF\x9A"), DecryptOk,
         block("\x1A\x80\xFF\x9A")},
    };
    // The header is the key itself, so a matching beginning is still a wrong key until all 16
    // bytes are there; n = 0 is the empty file.
    for (size_t n = 0; n < 16; ++n) {
        cases.push_back({"Short", kKey.substr(0, n), DecryptWrongKey, ""});
    }
    // Once the header is complete, 1 to 15 more bytes make no whole block: the status is
    // incomplete and the output empty.
    for (size_t n = 1; n < 16; ++n) {
        cases.push_back({"HeaderAndTail", kKey + std::string(n, 't'), DecryptIncomplete, ""});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, Decryption, ::testing::ValuesIn(decryptCases()),
                         [](const auto& info) {
                             // Test names must be unique, and the loops above reuse "Short" and
                             // "HeaderAndTail", so the index is added.
                             return info.param.name + std::to_string(info.index);
                         });

TEST(Decryption, KeyDifferingInAnyByteIsWrong) {
    TempDir dir;
    writeFile(dir / "in.kry", kryOf(kKey, "secret"));
    // The one file serves all 16 keys, since a refused run leaves it alone.
    for (size_t i = 0; i < 16; ++i) {
        ByteString key = kKey;
        key[i] ^= 0x80;
        EXPECT_EQ(CDecrypt(key, dir / "in.kry").status, DecryptWrongKey) << i;
        EXPECT_FALSE(exists(dir / "in.dec"));
    }
}

TEST(Decryption, RoundTripOfALongText) {
    std::mt19937 random(3);
    // No zero or 0x1A, which CEncrypt could refuse. CR and LF stand twice, so that pairs and lone
    // ones are frequent; the fixed seed gives the same text on each run.
    const char alphabet[] = "xyz \r\n\r\n\xE8";
    std::string text(3 << 20, ' ');
    for (char& c : text) {
        // The - 1 keeps the terminating zero of the array out of the text.
        c = alphabet[random() % (sizeof alphabet - 1)];
    }
    TempDir dir;
    writeFile(dir / "dopis.txt", text);
    ASSERT_EQ(CEncrypt(kKey, dir / "dopis.txt").status, EncryptOk);
    ASSERT_EQ(CDecrypt(kKey, dir / "dopis.txt.kry").status, DecryptOk);
    // The original does not come back byte for byte: encryption turns CR LF into LF, decryption
    // turns each LF into CR LF, so a lone LF gains a CR.
    const std::string plain = textRead(text);
    // The fill is counted on the text before LF grows to CR LF, since that is what was cut into
    // blocks: 21 bytes leave 5 in the last block and need 11 spaces. The outer % 16 gives 0
    // instead of 16 when the last block is full.
    const std::string expected = textWrite(plain) + std::string((16 - plain.size() % 16) % 16, ' ');
    // EXPECT_TRUE on the comparison, as EXPECT_EQ would print megabytes on a failure.
    EXPECT_TRUE(readFile(dir / "dopis.txt.dec") == expected);
}

TEST(Decryption, IncompleteRunReplacesTheOldOutput) {
    TempDir dir;
    writeFile(dir / "in.kry", kryOf(kKey, "new text") + "tail");
    // 31 bytes against the 16 of the new text, so leftovers of the old output would show.
    writeFile(dir / "in.dec", "old output, longer than the new");
    EXPECT_EQ(CDecrypt(kKey, dir / "in.kry").status, DecryptIncomplete);
    EXPECT_EQ(readFile(dir / "in.dec"), block("new text"));
}

// Each bad setup: the status, and every file in the folder as it was.
struct BadDecryptCase {
    const char* name;
    std::function<void(const TempDir&)> setUp;
    const char* input;
    uint8_t status;
    friend void PrintTo(const BadDecryptCase& c, std::ostream* os) { *os << c.name; }
};

// Names and contents together, so one comparison finds a changed, missing or left-over file. A
// folder cannot be read as a file and gets a marker; what is inside it is not compared.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.entries()) {
        files[name] = fs::is_directory(dir / name) ? "<folder>" : readFile(dir / name);
    }
    return files;
}

class BadDecryption : public ::testing::TestWithParam<BadDecryptCase> {};

TEST_P(BadDecryption, ChangesNothing) {
    const BadDecryptCase& c = GetParam();
    TempDir dir;
    c.setUp(dir);
    const auto before = snapshot(dir);
    CDecrypt job(kKey, dir / c.input);
    EXPECT_EQ(job.status, c.status);
    EXPECT_EQ(snapshot(dir), before);
}

void kryAndOldOutput(const TempDir& d, const std::string& kry) {
    writeFile(d / "in.kry", kry);
    writeFile(d / "in.dec", "old output");
}

// A name ending in ".dec" is its own output name, so x.dec would be overwritten while being read.
// The header cases hold the first 9 or 15 bytes of the right key, and in.dec must outlive them
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDecryption,
    ::testing::Values(
        BadDecryptCase{"MissingInput", [](const TempDir&) {}, "in.kry", DecryptCannotOpen},
        BadDecryptCase{"MissingInputWithOldOutput",
                       [](const TempDir& d) { writeFile(d / "in.dec", "old"); }, "in.kry",
                       DecryptCannotOpen},
        BadDecryptCase{"FolderAsInput",
                       [](const TempDir& d) { fs::create_directory(d / "in.kry"); }, "in.kry",
                       DecryptCannotOpen},
        BadDecryptCase{"FolderWithTheOutputName",
                       [](const TempDir& d) {
                           writeFile(d / "in.kry", kryOf(kKey, "x"));
                           fs::create_directory(d / "in.dec");
                       },
                       "in.kry", DecryptCannotOpen},
        BadDecryptCase{"ReadOnlyOutput",
                       [](const TempDir& d) {
                           kryAndOldOutput(d, kryOf(kKey, "x"));
                           makeReadOnly(d / "in.dec");
                       },
                       "in.kry", DecryptCannotOpen},
        BadDecryptCase{"InputIsItsOwnOutput",
                       [](const TempDir& d) { writeFile(d / "x.dec", kryOf(kKey, "x")); }, "x.dec",
                       DecryptCannotOpen},
        BadDecryptCase{"OutputIsALinkToTheInput",
                       [](const TempDir& d) {
                           writeFile(d / "in.kry", kryOf(kKey, "x"));
                           // Two different names for one file: comparing the paths would not
                           // notice that the output is the input.
                           fs::create_hard_link(d / "in.kry", d / "in.dec");
                       },
                       "in.kry", DecryptCannotOpen},
        BadDecryptCase{"WrongKeyWithOldOutput",
                       [](const TempDir& d) { kryAndOldOutput(d, kryOf(kZeroKey, "x")); }, "in.kry",
                       DecryptWrongKey},
        BadDecryptCase{"ShortFileWithOldOutput",
                       [](const TempDir& d) { kryAndOldOutput(d, kKey.substr(0, 9)); }, "in.kry",
                       DecryptWrongKey},
        BadDecryptCase{"TruncatedHeaderWithOldOutput",
                       [](const TempDir& d) { kryAndOldOutput(d, kKey.substr(0, 15)); }, "in.kry",
                       DecryptWrongKey}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST(BadDecryption, FolderThatCannotBeWritten) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    writeFile(dir / "locked/in.kry", kryOf(kKey, "x"));
    // "locked/.." is the temporary folder itself; the ordinary user must be able to pass through
    // it and read in.kry, so that only the missing write permission can stop the run.
    chmod((dir / "locked/..").c_str(), 0755);
    chmod((dir / "locked/in.kry").c_str(), 0644);
    // Last of the three, after in.kry has been written, because nothing can be created in the
    // folder from here on without root's rights.
    chmod((dir / "locked").c_str(), 0555);
    // Root is not held back by permission bits, so the run needs a user who is.
    const int status =
        runAsOrdinaryUser([&] { return CDecrypt(kKey, dir / "locked/in.kry").status; });
    EXPECT_EQ(status, DecryptCannotOpen);
    // Entries can be deleted only from a writable folder, so the permission is given back before
    // the cleanup.
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(fs::directory_iterator(dir / "locked")->path().filename(), "in.kry");
    EXPECT_FALSE(exists(dir / "locked/in.dec"));
}

TEST(BadDecryption, FailedWriteKeepsTheOldOutput) {
    TempDir dir;
    // 300000 bytes are 18750 full blocks and decrypt to as many bytes, three times the limit, so
    // writing fails midway. The input is made before the limit applies.
    writeFile(dir / "in.kry", kryOf(kKey, std::string(300000, 'w')));
    writeFile(dir / "in.dec", "old");
    const int status =
        runWithFileSizeLimit(100000, [&] { return CDecrypt(kKey, dir / "in.kry").status; });
    EXPECT_EQ(status, DecryptWriteFailed);
    EXPECT_EQ(readFile(dir / "in.dec"), "old");
    // The partly written output must be gone as well, under whatever name it was being written.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.kry", "in.dec"}));
}

#endif

} // namespace
