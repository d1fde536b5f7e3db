// zuno-cli with X25519 keys (post-quantum ones in cli_pq_keys_test): encrypt -r/-R, decrypt -i and
// upgrade -r, the exit statuses of a wrong key, a malformed key and an unreadable key file, and the
// usage that mixes keys with a password.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts with two X25519 identities, their public keys and a password file in a scratch
// folder of its own. Tests add their inputs beside these, so names such as alice.txt and heslo are
// taken.
class CliKeys : public testing::Test {
  protected:
    ScratchFolder dir;
    std::string alice; // public keys; the identities are in alice.txt, bob.txt
    std::string bob;

    void SetUp() override {
        // The kind is asked for because keygen makes post-quantum keys by default, and the tests
        // below expect X25519 recipients in the file header.
        ASSERT_EQ(dir.run({"keygen", "--x25519", "-o", dir.path("alice.txt")}).exitCode, 0);
        ASSERT_EQ(dir.run({"keygen", "--x25519", "-o", dir.path("bob.txt")}).exitCode, 0);
        alice = dir.run({"keygen", "-y", dir.path("alice.txt")}).out;
        bob = dir.run({"keygen", "-y", dir.path("bob.txt")}).out;
        // -y ends each key with a newline. It is dropped so that the text can be passed as an
        // argument to -r or placed in a recipients file.
        alice.pop_back();
        bob.pop_back();
        dir.write("heslo", "heslo\n");
    }
};

// Either identity alone must open the file in full. Someone else's identity gets exit status 2 and
// must not disturb an output that is already there.
TEST_F(CliKeys, EachRecipientOpensTheFileAndNobodyElse) {
    // 70,005 bytes are more than one 64 KiB chunk of the age format: the first holds 65,536 bytes
    // and the last 4,469. The ending "konec" shows that the last chunk arrives too.
    const std::string plain = std::string(70'000, 'x') + "konec";
    dir.write("a.bin", plain);
    const CliRun made = dir.run({"encrypt", "-r", alice, "--recipient=" + bob, dir.path("a.bin")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(made.err.empty());
    EXPECT_TRUE(dir.read("a.bin.age").starts_with("age-encryption.org/v1\n-> X25519 "));
    for (const char* who : {"alice.txt", "bob.txt"}) {
        const CliRun back =
            dir.run({"decrypt", "-i", dir.path(who), "-o", "-", dir.path("a.bin.age")});
        EXPECT_EQ(back.exitCode, 0) << back.err;
        // Compared inside EXPECT_TRUE so that a failure names the identity and does not print
        // 70,005 bytes.
        EXPECT_TRUE(back.rawOut == plain) << who;
    }
    // Made without --x25519, this identity is post-quantum, while the file has only X25519
    // recipients.
    ASSERT_EQ(dir.run({"keygen", "-o", dir.path("eve.txt")}).exitCode, 0);
    // This is the name decrypt would choose by itself for a.bin.age. The old text must survive a
    // run in which no key fits.
    dir.write("a.bin.dec", "starý");
    const CliRun eve = dir.run({"decrypt", "-i", dir.path("eve.txt"), dir.path("a.bin.age")});
    EXPECT_EQ(eve.exitCode, 2);
    EXPECT_EQ(eve.err, "zuno-cli: " + dir.path("a.bin.age") +
                           ": Soubor neotevře žádný ze zadaných klíčů!\n");
    EXPECT_EQ(dir.read("a.bin.dec"), "starý");
}

TEST_F(CliKeys, RecipientsFileAndSeveralIdentityFilesArmoredThroughPipes) {
    // The list mixes a comment, a blank line and a CRLF line end. A carriage return kept as part
    // of the last key would make that key invalid.
    dir.write("tym.txt", "# tým\n" + alice + "\n\n" + bob + "\r\n");
    const CliRun made = dir.run({"encrypt", "--armor", "-R", dir.path("tym.txt"), "-"}, "tajné");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(made.rawOut.starts_with("-----BEGIN AGE ENCRYPTED FILE-----"));
    dir.write("t.age", made.rawOut);
    ASSERT_EQ(dir.run({"keygen", "-o", dir.path("eve.txt")}).exitCode, 0);
    // The first identity does not fit, so the search has to go on to the second file. No option
    // tells decrypt that its input is armored: it must see that for itself.
    const CliRun back =
        dir.run({"decrypt", "-i", dir.path("eve.txt"), "--identity", dir.path("bob.txt"), "-"},
                made.rawOut);
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.rawOut, "tajné");
}

// The order matters: the wrong password is tried while the .kry still exists, since the later run
// with --remove deletes it.
TEST_F(CliKeys, UpgradeForAKeyChecksThePasswordAndRemovesOnlyAVerifiedFile) {
    dir.write("dopis.txt", "Dopis\r\n");
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", "--password-file", dir.path("heslo"),
                       dir.path("dopis.txt")})
                  .exitCode,
              0);
    // The upgraded file is compared with what decrypt gives for the .kry, not with the text
    // written above, so the test asks only that upgrade changes nothing on the way.
    const std::string decrypted = dir.run({"decrypt", "--password-file", dir.path("heslo"), "-o",
                                           "-", dir.path("dopis.txt.kry")})
                                      .rawOut;
    dir.write("jine", "jine\n");
    // The new file needs only a public key, but the old one still has to be opened. A wrong
    // password therefore ends with 2 and leaves no .age behind.
    const CliRun wrong = dir.run(
        {"upgrade", "-r", alice, "--password-file", dir.path("jine"), dir.path("dopis.txt.kry")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_FALSE(dir.exists("dopis.txt.age"));
    const CliRun moved = dir.run({"upgrade", "--remove", "-r", alice, "--password-file",
                                  dir.path("heslo"), dir.path("dopis.txt.kry")});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    // The .kry may go only after a successful upgrade. The decryption below then shows that the
    // .age left in its place holds the same text.
    EXPECT_FALSE(dir.exists("dopis.txt.kry"));
    const CliRun back =
        dir.run({"decrypt", "-i", dir.path("alice.txt"), "-o", "-", dir.path("dopis.txt.age")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.rawOut, decrypted);
}

// With -i only keys open files: a passphrase file or a .kry is told, not
// asked a password for; without -i a file for a key is as before.
TEST_F(CliKeys, FilesForAPasswordAndForAKeyAreToldApart) {
    dir.write("t.txt", "text");
    const std::vector<std::string> password = {"--password-file", dir.path("heslo")};
    // The work factor is the power of two of scrypt's cost, so 10 means 1,024 and the test stays
    // quick.
    ASSERT_EQ(dir.run({"encrypt", password[0], password[1], "--format", "age", "--work-factor",
                       "10", "-o", dir.path("p.age"), dir.path("t.txt")})
                  .exitCode,
              0);
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", password[0], password[1], dir.path("t.txt")})
                  .exitCode,
              0);
    ASSERT_EQ(
        dir.run({"encrypt", "-r", alice, "-o", dir.path("k.age"), dir.path("t.txt")}).exitCode, 0);
    // Both password formats must give the same message, although one is an age file and the other
    // a .kry.
    for (const char* file : {"p.age", "t.txt.kry"}) {
        const CliRun run = dir.run({"decrypt", "-i", dir.path("alice.txt"), dir.path(file)});
        EXPECT_EQ(run.exitCode, 2) << file;
        EXPECT_EQ(run.err,
                  "zuno-cli: " + dir.path(file) + ": Soubor je zašifrován heslem, ne pro klíč!\n");
    }
    // The other way round: a password is given, but the file was made for a key. The status is
    // again 2, and k.dec, the default output name, must not appear.
    const CliRun run = dir.run({"decrypt", password[0], password[1], dir.path("k.age")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "zuno-cli: " + dir.path("k.age") + ": Soubor je zašifrován pro klíč, ne heslem!\n");
    EXPECT_FALSE(dir.exists("k.dec"));
}

// A passphrase-protected identity file, its passphrase from --password-file.
TEST_F(CliKeys, IdentityFileUnderAPassphrase) {
    const std::vector<std::string> password = {"--password-file", dir.path("heslo")};
    // The whole identity file is encrypted as an ordinary age file, comments included, and is then
    // used in place of alice.txt.
    ASSERT_EQ(dir.run({"encrypt", password[0], password[1], "--format", "age", "--work-factor",
                       "10", "-o", dir.path("alice.age"), dir.path("alice.txt")})
                  .exitCode,
              0);
    dir.write("t.txt", "text");
    ASSERT_EQ(dir.run({"encrypt", "-r", alice, dir.path("t.txt")}).exitCode, 0);
    // The password here opens alice.age, not the input: t.txt.age is encrypted for a key. So
    // --password-file may stand beside -i when the identity itself is protected.
    const CliRun back = dir.run({"decrypt", "-i", dir.path("alice.age"), password[0], password[1],
                                 "-o", "-", dir.path("t.txt.age")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.rawOut, "text");
    EXPECT_EQ(dir.run({"keygen", "-y", password[0], password[1], dir.path("alice.age")}).out,
              alice + "\n");
    dir.write("jine", "jine\n");
    const CliRun wrong = dir.run({"decrypt", "-i", dir.path("alice.age"), "--password-file",
                                  dir.path("jine"), dir.path("t.txt.age")});
    // The message names the identity file, because that is what the password failed to open. The
    // input is never decrypted, so no t.txt.dec is left.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err,
              "zuno-cli: " + dir.path("alice.age") + ": Nesprávné heslo! Přístup odepřen!\n");
    EXPECT_FALSE(dir.exists("t.txt.dec"));
}

struct RefusedKeyCase {
    const char* name;
    std::vector<std::string> args; // KEYS: the bad key file, MISSING: none, FILE: the input
    std::string keys;              // the bad key file's text
    int exitCode;
    std::string err; // after "zuno-cli: "; KEYS as above
};

// CliKeys already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class RefusedKey : public CliKeys, public testing::WithParamInterface<RefusedKeyCase> {};

// Refused before anything is written: no output, no temporary file.
TEST_P(RefusedKey, BeforeAnythingIsWritten) {
    const RefusedKeyCase& c = GetParam();
    dir.write("t.txt", "text");
    dir.write("k.txt", c.keys);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        // Only an argument equal to the whole word is replaced, so keys and options pass through
        // unchanged. FILE is a readable input in every case, which leaves the keys or the options
        // as the cause of the refusal.
        args.push_back(arg == "KEYS"      ? dir.path("k.txt")
                       : arg == "MISSING" ? dir.path("nic.txt")
                       : arg == "FILE"    ? dir.path("t.txt")
                                          : arg);
    }
    // Counted after both case files are written, when the folder already holds alice.txt, bob.txt,
    // heslo, t.txt and k.txt. Any output or temporary file left by the run would raise the number.
    const size_t before = dir.count();
    const CliRun run = dir.run(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string err = c.err;
    // Not every message names a file: some quote the key from the command line or explain the
    // usage. The position is checked first because replace throws on npos.
    if (const size_t at = err.find("KEYS"); at != std::string::npos) {
        err.replace(at, 4, dir.path("k.txt"));
    }
    if (const size_t at = err.find("MISSING"); at != std::string::npos) {
        err.replace(at, 7, dir.path("nic.txt"));
    }
    EXPECT_EQ(run.err, "zuno-cli: " + err + "\n");
    EXPECT_EQ(dir.count(), before);
}

// 62 characters, so substr(0, 61) + "q" changes only the last one. The "q" is in the key alphabet,
// and thus the checksum is the only thing wrong.
const std::string kRecipient = "age166spemhht78akqa4t3xwtxhcune6uqx43cstn3uepk2z7nntgsfq4rjlc3";
const std::string kIdentity =
    "AGE-SECRET-KEY-1MEEJANR8U9ZSNRRJFY2F95EF5C6QP3M0JXZN7FPLW5PNW3GE6QWS9V725F";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedKey,
    testing::Values(
        RefusedKeyCase{"RecipientBadChecksum",
                       {"encrypt", "-r", kRecipient.substr(0, 61) + "q", "FILE"},
                       "",
                       64,
                       kRecipient.substr(0, 61) +
                           "q: Chybný veřejný klíč! (chybný kontrolní součet)"},
        RefusedKeyCase{"RecipientMixedCase",
                       {"encrypt", "-r", "AGE1" + kRecipient.substr(4), "FILE"},
                       "",
                       64,
                       "AGE1" + kRecipient.substr(4) +
                           ": Chybný veřejný klíč! (smíšená velká a malá písmena)"},
        RefusedKeyCase{"RecipientsFileWrongPrefix",
                       {"encrypt", "-R", "KEYS", "FILE"},
                       "# tým\n" + kRecipient + "\n" + kIdentity + "\n",
                       64,
                       "KEYS:3: Chybný veřejný klíč! (nezačíná age1)"},
        RefusedKeyCase{"RecipientsFileWrongLength",
                       {"upgrade", "-R", "KEYS", "FILE"},
                       "age1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"
                       "qqqqqqqqqqqqqqqqqq\n",
                       64,
                       "KEYS:1: Chybný veřejný klíč! (nesprávná délka)"},
        RefusedKeyCase{"EmptyRecipientsFile",
                       {"encrypt", "-R", "KEYS", "FILE"},
                       "# nikdo\n",
                       64,
                       "KEYS: Soubor neobsahuje žádný klíč!"},
        RefusedKeyCase{"IdentityBadChecksum",
                       {"decrypt", "-i", "KEYS", "FILE"},
                       "\n" + kIdentity.substr(0, 73) + "G\n",
                       64,
                       "KEYS:2: Chybný soukromý klíč! (chybný kontrolní součet)"},
        RefusedKeyCase{"IdentityFileMissing",
                       {"decrypt", "-i", "MISSING", "FILE"},
                       "",
                       1,
                       "MISSING: Soubor nelze otevřít! (soubor neexistuje)"},
        RefusedKeyCase{"KeysWithAPasswordFile",
                       {"encrypt", "-r", kRecipient, "--password-file", "KEYS", "FILE"},
                       "heslo\n",
                       64,
                       "Šifrování pro klíče -r a -R nelze spojit s heslem ani s --format kry či "
                       "--work-factor! Nápověda: zuno-cli --help"},
        RefusedKeyCase{"KeysForKry",
                       {"encrypt", "--format", "kry", "-r", kRecipient, "FILE"},
                       "",
                       64,
                       "Šifrování pro klíče -r a -R nelze spojit s heslem ani s --format kry či "
                       "--work-factor! Nápověda: zuno-cli --help"},
        RefusedKeyCase{"IdentityToEncrypt",
                       {"encrypt", "-i", "KEYS", "FILE"},
                       kIdentity,
                       64,
                       "Volby -r a -R patří k encrypt a upgrade, -i k decrypt! Nápověda: zuno-cli "
                       "--help"},
        RefusedKeyCase{"RecipientToDecrypt",
                       {"decrypt", "-r", kRecipient, "FILE"},
                       "",
                       64,
                       "Volby -r a -R patří k encrypt a upgrade, -i k decrypt! Nápověda: zuno-cli "
                       "--help"},
        RefusedKeyCase{"NoKeyAfterR",
                       {"encrypt", "FILE", "-r"},
                       "",
                       64,
                       "-r: Chybí klíč nebo soubor s klíči! Nápověda: zuno-cli --help"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
