// Where the password comes from and which are refused: an empty one for
// encryption (decryption still opens old files made with it), a line
// longer than 4096 bytes, a UTF-8 BOM before a password file's line, a
// password file in neither UTF-8 nor Windows-1250.
#include "cli_runner.h"
#include "crypto/md5.h"
#include "kry/encrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string digestOf(const std::string& bytes) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

const std::string kEmpty = "Prázdné heslo nelze použít k šifrování!";
const std::string kTooLong = "Heslo je delší než 4096 bajtů!";
const std::string kUnusable = "Heslo obsahuje znaky, které nelze použít!";
const std::string kNotUtf8 =
    "Heslo v souboru není v UTF-8 ani ve Windows-1250! Uložte soubor s heslem v UTF-8.";

struct RefusedCase {
    const char* name;
    std::vector<std::string> command; // the password file and the file follow
    std::string passwordFile;         // its bytes
    std::string message;
};

class RefusedPassword : public testing::TestWithParam<RefusedCase> {};

// Refused before any file is touched: exit 64, one line, nothing written.
TEST_P(RefusedPassword, ExitsWith64AndWritesNothing) {
    const RefusedCase& c = GetParam();
    ScratchFolder dir;
    dir.write("dopis.txt", "text\r\n");
    dir.write("stary.kry", digestOf(""));
    dir.write("heslo", c.passwordFile);
    const size_t before = dir.count();
    std::vector<std::string> args = c.command;
    args.push_back("--password-file");
    args.push_back(dir.path("heslo"));
    args.push_back(dir.path(c.command[0] == "encrypt" ? "dopis.txt" : "stary.kry"));

    const CliRun run = dir.run(args);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "zuno-cli: " + c.message + "\n");
    EXPECT_EQ(dir.count(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPassword,
    testing::Values(
        RefusedCase{"EmptyLine", {"encrypt", "--format", "kry"}, "\n", kEmpty},
        RefusedCase{"EmptyCrLf", {"encrypt", "--format", "kry"}, "\r\ndalsi\n", kEmpty},
        RefusedCase{"EmptyFile", {"encrypt", "--format", "kry"}, "", kEmpty},
        RefusedCase{"OnlyABom", {"encrypt", "--format", "kry"}, "\xEF\xBB\xBF\n", kEmpty},
        RefusedCase{"EmptyForAge", {"encrypt", "--format", "age"}, "\n", kEmpty},
        RefusedCase{"EmptyForUpgrade", {"upgrade"}, "\n", kEmpty},
        RefusedCase{"OneByteTooLong",
                    {"encrypt", "--format", "kry"},
                    std::string(4097, 'a') + "\n",
                    kTooLong},
        RefusedCase{"TooLongWithoutLineEnd",
                    {"encrypt", "--format", "kry"},
                    std::string(4097, 'a'),
                    kTooLong},
        RefusedCase{"TooLongCrLf",
                    {"encrypt", "--format", "kry"},
                    std::string(4097, 'a') + "\r\n",
                    kTooLong},
        RefusedCase{
            "FarTooLong", {"encrypt", "--format", "kry"}, std::string(1 << 20, 'a'), kTooLong},
        RefusedCase{"TooLongToDecrypt", {"decrypt"}, std::string(4097, 'a') + "\n", kTooLong},
        RefusedCase{"TooLongAfterABom",
                    {"encrypt", "--format", "kry"},
                    "\xEF\xBB\xBF" + std::string(4097, 'a'),
                    kTooLong},
        // Only the first BOM is one; a second is a character (U+FEFF) of
        // the password, which Windows-1250 lacks.
        RefusedCase{"SecondBomStays",
                    {"encrypt", "--format", "kry"},
                    "\xEF\xBB\xBF\xEF\xBB\xBFheslo\n",
                    kUnusable},
        // Neither UTF-8 nor Windows-1250: these bytes have no letter there,
        // so each would read as U+FFFD and open the others' age files.
        RefusedCase{"Undefined81", {"encrypt", "--format", "kry"}, "heslo\x81\n", kNotUtf8},
        RefusedCase{"Undefined83", {"encrypt", "--format", "age"}, "\x83heslo\n", kNotUtf8},
        RefusedCase{"Undefined88", {"decrypt"}, "he\x88slo\n", kNotUtf8},
        RefusedCase{"Undefined90", {"upgrade"}, "heslo\x90", kNotUtf8},
        RefusedCase{"Undefined98AmongCzech",
                    {"encrypt", "--format", "kry"},
                    "\x9Elu\x9Dou\xE8k\x98\n",
                    kNotUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

struct TakenCase {
    const char* name;
    std::string passwordFile;
    std::string password; // what the key is made of
};

class TakenPassword : public testing::TestWithParam<TakenCase> {};

TEST_P(TakenPassword, GivesTheKeyOfItsLine) {
    const TakenCase& c = GetParam();
    ScratchFolder dir;
    dir.write("dopis.txt", "text");
    dir.write("heslo", c.passwordFile);
    const CliRun run = dir.run({"encrypt", "--format", "kry", "--password-file", dir.path("heslo"),
                                dir.path("dopis.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(dir.read("dopis.txt.kry").substr(0, 16) == digestOf(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakenPassword,
    testing::Values(TakenCase{"Longest", std::string(4096, 'a') + "\n", std::string(4096, 'a')},
                    TakenCase{"LongestCrLf", std::string(4096, 'a') + "\r\nb\n",
                              std::string(4096, 'a')},
                    TakenCase{"LongestNoLineEnd", std::string(4096, 'a'), std::string(4096, 'a')},
                    TakenCase{"LongestAfterABom", "\xEF\xBB\xBF" + std::string(4096, 'a'),
                              std::string(4096, 'a')},
                    TakenCase{"BomOnlyAtTheStart", "\xEF\xBB\xBFhe\n", "he"},
                    TakenCase{"ShortLikeABom", "\xEF\xBB", "\xEF\xBB"}),
    [](const auto& info) { return std::string(info.param.name); });

// An old copy of ZUNO took an empty password; such files still open.
TEST(EmptyPassword, StillDecryptsAnOldFile) {
    ScratchFolder dir;
    dir.write("stary.txt", "Dopis z roku 2003\r\n");
    ASSERT_EQ(CEncrypt(digestOf(""), dir.path("stary.txt")).status, EncryptOk);
    const CliRun run =
        dir.run({"decrypt", "--password-file", "-", dir.path("stary.txt.kry")}, "\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("stary.txt.dec"), "Dopis z roku 2003\r\n" + std::string(14, ' '));

    const CliRun wrong =
        dir.run({"decrypt", "--password-file", "-", dir.path("stary.txt.kry")}, "x\n");
    EXPECT_EQ(wrong.exitCode, 2);
}

#ifndef _WIN32
// A password file with no line end at all is not read to its end.
TEST(LongPassword, IsRefusedWithoutReadingFurther) {
    ScratchFolder dir;
    dir.write("dopis.txt", "text");
    const CliRun run = dir.run(
        {"encrypt", "--format", "kry", "--password-file", "/dev/zero", dir.path("dopis.txt")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "zuno-cli: " + kTooLong + "\n");
}
#endif

} // namespace
