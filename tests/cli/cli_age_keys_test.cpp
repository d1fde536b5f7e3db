// X25519 files exchanged with Debian's age and age-keygen in both
// directions: keys made by each tool used by the other, one and several
// recipients, armored and not, empty and several chunks, and an identity
// file that age -p protects.
#include "cli_runner.h"
#include "terminal_runner.h"

#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Makes one key with each tool before every test. The ASSERTs in SetUp keep a test from running on
// keys that are missing or of the wrong length.
class AgeKeys : public testing::Test {
  protected:
    ScratchFolder dir;
    std::string ours;   // zuno-cli keygen's public key; identity in ours.txt
    std::string theirs; // age-keygen's; identity in theirs.txt

    void SetUp() override {
        // Debian's age 1.1.1 has no post-quantum keys.
        ASSERT_EQ(dir.run({"keygen", "--x25519", "-o", dir.path("ours.txt")}).exitCode, 0);
        ASSERT_TRUE(commandWorks("age-keygen -o " + dir.path("theirs.txt")));
        ours = publicKey("ours.txt");
        theirs = publicKey("theirs.txt");
        // An age recipient is "age1", 52 characters for the 32 key bytes at 5 bits each, and 6 of
        // checksum: 4 + 52 + 6 = 62.
        ASSERT_EQ(ours.size(), 62u);
        ASSERT_EQ(theirs.size(), 62u);
    }

    // Each tool's -y of the file must agree.
    std::string publicKey(const std::string& keyFile) {
        dir.write("y.sh", "age-keygen -y " + dir.path(keyFile) + " > " + dir.path("y.out"));
        EXPECT_TRUE(commandWorks("sh " + dir.path("y.sh")));
        std::string key = dir.run({"keygen", "-y", dir.path(keyFile)}).out;
        EXPECT_EQ(dir.read("y.out"), key);
        // Drops the newline that ends the tool's output. Left in, it would break the shell
        // commands that the key is put into.
        return key.empty() ? key : key.substr(0, key.size() - 1);
    }

    bool age(const std::string& args) { return commandWorks("age " + args); }
};

struct InteropCase {
    const char* name;
    size_t size;
    bool armor;
    bool both; // for both keys, else for the other tool's alone
};

// Takes its parameter through WithParamInterface, as AgeKeys is already a fixture and plain TEST_F
// tests use it too.
class AgeKeysInterop : public AgeKeys, public testing::WithParamInterface<InteropCase> {};

TEST_P(AgeKeysInterop, EachToolOpensTheOthersFilesWithEitherKey) {
    const InteropCase& c = GetParam();
    const std::string plain = randomBytes(c.size, unsigned(c.size) + 1);
    dir.write("a.bin", plain);

    // In this direction a file for one key is for theirs; below, where age writes, it is for ours.
    const CliRun made = dir.run(encryptForKeys(theirs, ours, c.both, c.armor, dir.path("a.bin")));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(age("-d -i " + dir.path("theirs.txt") + " -o " + dir.path("by-age.bin") + " " +
                    dir.path("a.bin.age")));
    EXPECT_TRUE(dir.read("by-age.bin") == plain);
    if (c.both) {
        // Goes to another name, so that the comparison cannot pass on what the first key wrote.
        ASSERT_TRUE(age("-d -i " + dir.path("ours.txt") + " -o " + dir.path("by-age2.bin") + " " +
                        dir.path("a.bin.age")));
        EXPECT_TRUE(dir.read("by-age2.bin") == plain);
    }

    const std::string recipients = "-r " + ours + (c.both ? " -r " + theirs : "");
    ASSERT_TRUE(age((c.armor ? "-a " : "") + recipients + " -o " + dir.path("b.age") + " " +
                    dir.path("a.bin")));
    for (const char* identity : {"ours.txt", "theirs.txt"}) {
        // Without both, theirs is no recipient of b.age and could not open it.
        if (!c.both && std::string(identity) == "theirs.txt") {
            continue;
        }
        const CliRun back = dir.run(
            {"decrypt", "-i", dir.path(identity), "-o", dir.path("b.dec"), dir.path("b.age")});
        ASSERT_EQ(back.exitCode, 0) << identity << ": " << back.err;
        EXPECT_TRUE(dir.read("b.dec") == plain) << identity;
    }
}

// A chunk is 65536 bytes, so 65537 leaves one byte for a second. (5 << 20) + 3 is 5,242,883: 80
// full chunks and three bytes.
INSTANTIATE_TEST_SUITE_P(Cases, AgeKeysInterop,
                         testing::Values(InteropCase{"Empty", 0, false, false},
                                         InteropCase{"EmptyArmoredForBoth", 0, true, true},
                                         InteropCase{"OneByteForBoth", 1, false, true},
                                         InteropCase{"OneChunkAndOneArmored", 65537, true, false},
                                         InteropCase{"SeveralMiBForBoth", (5 << 20) + 3, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgeKeys, AgesFileForAnotherKeyIsNoMatch) {
    dir.write("a.txt", "text");
    ASSERT_TRUE(age("-r " + theirs + " -o " + dir.path("a.age") + " " + dir.path("a.txt")));
    const CliRun run = dir.run({"decrypt", "-i", dir.path("ours.txt"), dir.path("a.age")});
    // 2 stands for a key or passphrase that does not fit; a damaged file gives another status.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "zuno-cli: " + dir.path("a.age") + ": Soubor neotevře žádný ze zadaných klíčů!\n");
    // Without -o the output is named after the input, so a.age would have given a.dec.
    EXPECT_FALSE(dir.exists("a.dec"));
}

TEST_F(AgeKeys, RecipientsFileReadByBothTools) {
    // A comment and an empty line stand among the keys, and both tools have to pass over them.
    dir.write("tym.txt", "# tým\n" + ours + "\n\n" + theirs + "\n");
    dir.write("a.txt", "text");
    ASSERT_EQ(dir.run({"encrypt", "-R", dir.path("tym.txt"), dir.path("a.txt")}).exitCode, 0);
    ASSERT_TRUE(age("-d -i " + dir.path("theirs.txt") + " -o " + dir.path("x") + " " +
                    dir.path("a.txt.age")));
    EXPECT_EQ(dir.read("x"), "text");
    ASSERT_TRUE(
        age("-R " + dir.path("tym.txt") + " -o " + dir.path("b.age") + " " + dir.path("a.txt")));
    const CliRun back =
        dir.run({"decrypt", "-i", dir.path("ours.txt"), "-o", "-", dir.path("b.age")});
    EXPECT_EQ(back.rawOut, "text");
}

// age -p protects age-keygen's file; zuno-cli asks its passphrase at the
// terminal (or takes it from --password-file) and opens the file with it.
TEST_F(AgeKeys, IdentityFileProtectedByAgeP) {
    // Letters outside ASCII check that both tools turn what is typed, or read from a file, into
    // the same bytes.
    const std::string passphrase = "Žluťoučký kůň";
    const TerminalRun sealed =
        runOnTerminal("age", {"-p", "-o", dir.path("theirs.age"), dir.path("theirs.txt")},
                      {{"passphrase", passphrase}, {"Confirm passphrase", passphrase}});
    ASSERT_EQ(sealed.exitCode, 0) << sealed.screen;
    dir.write("a.txt", "text");
    ASSERT_TRUE(age("-r " + theirs + " -o " + dir.path("a.age") + " " + dir.path("a.txt")));

    // The prompt names the key file, so that its passphrase is not mistaken for one of the
    // encrypted file. With no -o the text goes to a.dec.
    const TerminalRun typed =
        runOnTerminal(ZUNO_CLI_BINARY, {"decrypt", "-i", dir.path("theirs.age"), dir.path("a.age")},
                      {{"Heslo k souboru klíčů " + dir.path("theirs.age") + ": ", passphrase}});
    EXPECT_EQ(typed.exitCode, 0) << typed.screen;
    EXPECT_EQ(dir.read("a.dec"), "text");

    // The newline ends the line and must not count as part of the passphrase.
    dir.write("heslo", passphrase + "\n");
    // Writing to standard output keeps this check from leaning on the a.dec that the run above
    // left.
    const CliRun fromFile = dir.run({"decrypt", "-i", dir.path("theirs.age"), "--password-file",
                                     dir.path("heslo"), "-o", "-", dir.path("a.age")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.rawOut, "text");
}

} // namespace
