// zuno-cli keygen: a new identity in age-keygen's form, never over an
// existing file, and the public keys of identity files.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Either kind: post-quantum (the default) or X25519.
const std::regex
    kKeyFile("# created: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)\n"
             "# public key: (age1[02-9ac-hj-np-z]{58}|age1pq1[02-9ac-hj-np-z]{1952})\n"
             "AGE-SECRET-KEY-(1|PQ-1)[02-9AC-HJ-NP-Z]{58}\n");

// The whole text must match kKeyFile, so a stray line before or after the key also gives an empty
// string. Callers therefore use a non-empty result as proof of the format. Group 1 is the time
// zone and group 2 is the public key.
std::string publicKeyOf(const std::string& keyFile) {
    std::smatch match;
    return std::regex_match(keyFile, match, kKeyFile) ? match[2].str() : "";
}

// With -o the identity goes to the file alone: standard output stays empty and the public key is
// told on standard error. Reading the file back with -y must give that same key.
TEST(CliKeygen, WritesANewKeyFileOnlyItsOwnerReads) {
    ScratchFolder dir;
    const CliRun made = dir.run({"keygen", "-o", dir.path("klic.txt")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(made.out.empty());
    const std::string key = dir.read("klic.txt");
    const std::string recipient = publicKeyOf(key);
    ASSERT_FALSE(recipient.empty()) << key;
    EXPECT_EQ(made.err, "Public key: " + recipient + "\n");
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(stat(dir.path("klic.txt").c_str(), &st), 0);
    // The mask drops the file type bits that stat also returns, so only the permissions are
    // compared: read and write for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    const CliRun shown = dir.run({"keygen", "-y", dir.path("klic.txt")});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, recipient + "\n");
}

// Post-quantum by default, as age-keygen makes them today; --x25519 for
// the classic kind.
TEST(CliKeygen, PostQuantumUnlessAskedForX25519) {
    ScratchFolder dir;
    const CliRun pq = dir.run({"keygen"});
    const CliRun classic = dir.run({"keygen", "--x25519"});
    ASSERT_EQ(pq.exitCode, 0) << pq.err;
    ASSERT_EQ(classic.exitCode, 0) << classic.err;
    // An X25519 key cannot pass for this one: its 58 characters after "age1" never include a "1",
    // while the prefix "age1pq1" has a second one.
    EXPECT_TRUE(publicKeyOf(pq.out).starts_with("age1pq1")) << pq.out;
    EXPECT_NE(pq.out.find("\nAGE-SECRET-KEY-PQ-1"), std::string::npos);
    // "age1" and 58 characters make 62. An empty string, meaning the output did not match, fails
    // here too.
    EXPECT_EQ(publicKeyOf(classic.out).size(), 62u) << classic.out;
    EXPECT_NE(classic.out.find("\nAGE-SECRET-KEY-1"), std::string::npos);
    // With no file named, -y reads standard input. The two kinds may stand in one text, and their
    // public keys come out in the order of the identities.
    const CliRun both = dir.run({"keygen", "-y"}, pq.out + classic.out);
    EXPECT_EQ(both.out, publicKeyOf(pq.out) + "\n" + publicKeyOf(classic.out) + "\n");
}

// The refusal must leave the old text as it was, and a count of 1 shows that no temporary file
// stays beside it. The name is given as --output=, so the joined long form is tried as well.
TEST(CliKeygen, NeverReplacesAFile) {
    ScratchFolder dir;
    dir.write("klic.txt", "starý klíč");
    const CliRun run = dir.run({"keygen", "--output=" + dir.path("klic.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "zuno-cli: " + dir.path("klic.txt") +
                           ": Výstupní soubor nelze vytvořit! (soubor už existuje)\n");
    EXPECT_EQ(dir.read("klic.txt"), "starý klíč");
    EXPECT_EQ(dir.count(), 1u);
}

TEST(CliKeygen, ToStandardOutputAndBackThroughStandardInput) {
    ScratchFolder dir;
    const CliRun one = dir.run({"keygen"});
    const CliRun two = dir.run({"keygen"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::string recipient = publicKeyOf(one.out);
    ASSERT_FALSE(recipient.empty()) << one.out;
    // Two runs must never give the same identity.
    EXPECT_NE(publicKeyOf(two.out), recipient);
    // Without -o nothing may be left in the folder.
    EXPECT_EQ(dir.count(), 0u);
    // The second identity is cut to start at "AGE-", which skips its two comment lines because
    // they hold only the lower-case "age1". Its public key must then be worked out from the secret
    // key, not copied from a comment. The blank line and the foreign comment between the two must
    // be skipped.
    const CliRun both =
        dir.run({"keygen", "-y"}, one.out + "\n# another\n" + two.out.substr(two.out.find("AGE-")));
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.out, recipient + "\n" + publicKeyOf(two.out) + "\n");
    EXPECT_TRUE(both.err.empty());
}

struct KeygenCase {
    const char* name;
    std::string keyFile;
    int exitCode;
    std::string err; // after "zuno-cli: "; FILE stands for the file's name
};

// Each case writes its text to klic.txt and asks for the public keys with -y.
class KeygenRefused : public testing::TestWithParam<KeygenCase> {};

TEST_P(KeygenRefused, NamesTheFileAndLine) {
    ScratchFolder dir;
    dir.write("klic.txt", GetParam().keyFile);
    const CliRun run = dir.run({"keygen", "-y", dir.path("klic.txt")});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    std::string err = GetParam().err;
    // Every case must have FILE in its message: without it find returns npos and replace throws
    // std::out_of_range.
    err.replace(err.find("FILE"), 4, dir.path("klic.txt"));
    EXPECT_EQ(run.err, "zuno-cli: " + err + "\n");
    EXPECT_TRUE(run.out.empty());
}

const std::string kIdentity =
    "AGE-SECRET-KEY-1MEEJANR8U9ZSNRRJFY2F95EF5C6QP3M0JXZN7FPLW5PNW3GE6QWS9V725F";

INSTANTIATE_TEST_SUITE_P(
    Cases, KeygenRefused,
    testing::Values(
        KeygenCase{"BadChecksum", "# klíč\n" + kIdentity.substr(0, 73) + "G\n", 64,
                   "FILE:2: Chybný soukromý klíč! (chybný kontrolní součet)"},
        KeygenCase{
            "LowerCase",
            "\n\nage-secret-key-1meejanr8u9zsnrrjfy2f95ef5c6qp3m0jxzn7fplw5pnw3ge6qws9v725f\n", 64,
            "FILE:3: Chybný soukromý klíč! (píše se velkými písmeny)"},
        KeygenCase{"CutShort", kIdentity.substr(0, 40) + "\n", 64,
                   "FILE:1: Chybný soukromý klíč! (chybný kontrolní součet)"},
        KeygenCase{"PublicKeyInstead",
                   "age166spemhht78akqa4t3xwtxhcune6uqx43cstn3uepk2z7nntgsfq4rjlc3\n", 64,
                   "FILE:1: Chybný soukromý klíč! (nezačíná AGE-SECRET-KEY-1)"},
        KeygenCase{"NoKey", "# public key: age1...\n", 64, "FILE: Soubor neobsahuje žádný klíč!"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened exits with 1, unlike a file with wrong contents, which exits with
// 64.
TEST(CliKeygen, AMissingFileIsExitOne) {
    ScratchFolder dir;
    const CliRun run = dir.run({"keygen", "-y", dir.path("nic.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "zuno-cli: " + dir.path("nic.txt") + ": Soubor nelze otevřít! (soubor neexistuje)\n");
}

// The last case is refused because -y without a file reads the identity from standard input, where
// "-" would also look for the password. --password-file alone is wrong too, since a new identity
// takes no password.
TEST(CliKeygen, WrongUsage) {
    ScratchFolder dir;
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"keygen", "soubor"},
                                               {"keygen", "-y", "a", "b"},
                                               {"keygen", "-x"},
                                               {"keygen", "-o"},
                                               {"keygen", "-y", "--x25519", "a"},
                                               {"keygen", "--password-file", "p"},
                                               {"keygen", "-y", "--password-file", "-"}}) {
        EXPECT_EQ(dir.run(args).exitCode, 64) << args.back();
    }
    EXPECT_EQ(dir.count(), 0u);
}

} // namespace
