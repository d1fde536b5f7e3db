// zuno-cli and the age format: round trips, files exchanged with the real
// age tool in both directions, the exit statuses of damaged and refused
// files, and moving .kry files into age files.
#include "cli_runner.h"
#include "terminal_runner.h"

#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Has letters outside ASCII, so the tests also show that zuno-cli and age derive the key from the
// same bytes.
const std::string kPassphrase = "Žluťoučký kůň úpěl";
const std::string kAgePrompt = "passphrase";

class CliAge : public testing::Test {
  protected:
    ScratchFolder dir;

    // Tests rewrite this file when they need a wrong passphrase; zuno passes its path, so the next
    // run picks up the change.
    void SetUp() override { dir.write("heslo", kPassphrase + "\n"); }

    CliRun zuno(std::vector<std::string> args) {
        // Puts the option right after the subcommand: {"decrypt", f} becomes decrypt
        // --password-file heslo f. args must hold at least the subcommand, as an empty vector has
        // no position begin() + 1.
        args.insert(args.begin() + 1, {"--password-file", dir.path("heslo")});
        return dir.run(args);
    }

    // The age tool, answering its passphrase prompts.
    TerminalRun age(const std::vector<std::string>& args, bool encrypt) {
        std::vector<std::pair<std::string, std::string>> dialogue = {{kAgePrompt, kPassphrase}};
        // Encrypting asks twice, the second time to confirm, and decrypting once, so the dialogue
        // has to fit the direction.
        if (encrypt) {
            dialogue.push_back({"Confirm " + kAgePrompt, kPassphrase});
        }
        return runOnTerminal("age", args, dialogue);
    }
};

struct InteropCase {
    const char* name;
    size_t size;
    bool armor;
};

class AgeInterop : public CliAge, public testing::WithParamInterface<InteropCase> {};

TEST_P(AgeInterop, ZunoFilesOpenInAgeAndAgeFilesOpenInZuno) {
    const InteropCase& c = GetParam();
    const std::string plain = randomBytes(c.size, unsigned(c.size));
    dir.write("a.bin", plain);
    std::vector<std::string> encrypt = {"encrypt", "--format", "age", dir.path("a.bin")};
    if (c.armor) {
        // Position 3 is after "age", the value of --format, and before the file. One place earlier
        // the option would stand where the format's name belongs.
        encrypt.insert(encrypt.begin() + 3, "--armor");
    }
    const CliRun made = zuno(encrypt);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const TerminalRun opened =
        age({"-d", "-o", dir.path("by-age.bin"), dir.path("a.bin.age")}, false);
    ASSERT_EQ(opened.exitCode, 0) << opened.screen;
    EXPECT_TRUE(dir.read("by-age.bin") == plain);

    std::vector<std::string> ageArgs = {"-p", "-o", dir.path("b.age"), dir.path("a.bin")};
    if (c.armor) {
        ageArgs.insert(ageArgs.begin(), "-a");
    }
    const TerminalRun sealed = age(ageArgs, true);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.screen;
    // The .age ending gives way to .dec, so the result is b.dec.
    const CliRun back = zuno({"decrypt", dir.path("b.age")});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(dir.read("b.dec") == plain);
}

// 65536 bytes fill one chunk, which is then also the last; 65537 need a second one of a single
// byte. (9 << 20) + 3 is 9,437,187: 144 full chunks and three bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, AgeInterop,
                         testing::Values(InteropCase{"Empty", 0, false},
                                         InteropCase{"OneByte", 1, false},
                                         InteropCase{"OneByteArmored", 1, true},
                                         InteropCase{"OneChunk", 65536, false},
                                         InteropCase{"OneChunkAndOne", 65537, false},
                                         InteropCase{"OneChunkAndOneArmored", 65537, true},
                                         InteropCase{"SeveralMiB", (9 << 20) + 3, false},
                                         InteropCase{"SeveralMiBArmored", (5 << 20) + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliAge, BinaryFilesComeBackWholeWithTheDecName) {
    // Holds what a text mode or the stripping of padding would spoil: CR LF, a lone LF, the 0x1A
    // end mark of old text files, and zero bytes at the end.
    const std::string png = "\x89PNG\r\n\x1a\n" + randomBytes(100'000, 7) + std::string(3, '\0');
    dir.write("obrazek.png", png);
    ASSERT_EQ(
        zuno({"encrypt", "--format=age", "--work-factor=10", dir.path("obrazek.png")}).exitCode, 0);
    EXPECT_TRUE(dir.read("obrazek.png.age").starts_with("age-encryption.org/v1\n-> scrypt "));
    // The work factor closes the scrypt line, after the salt, so finding it before a newline shows
    // that the option reached the header.
    EXPECT_NE(dir.read("obrazek.png.age").find(" 10\n"), std::string::npos);
    const CliRun back = zuno({"decrypt", dir.path("obrazek.png.age")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(dir.read("obrazek.png.dec") == png);
}

struct RefusedCase {
    const char* name;
    std::string (*spoil)(const std::string& file);
    int exitCode;
    std::string message;
};

class AgeRefused : public CliAge, public testing::WithParamInterface<RefusedCase> {};

// The output's old contents survive a refused run, and nothing else appears.
TEST_P(AgeRefused, ExitsWithItsCodeAndLeavesTheOldOutput) {
    // 70,000 bytes are one full chunk of 65,536 and a second of 4,464. Damage near the end is thus
    // found after the first chunk could be decrypted, and even then the old output must stay.
    dir.write("t.txt", randomBytes(70'000, 3));
    ASSERT_EQ(
        zuno({"encrypt", "--format", "age", "--work-factor", "10", dir.path("t.txt")}).exitCode, 0);
    dir.write("t.txt.age", GetParam().spoil(dir.read("t.txt.age")));
    dir.write("t.txt.dec", "stary");
    const CliRun run = zuno({"decrypt", dir.path("t.txt.age")});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.err, "zuno-cli: " + dir.path("t.txt.age") + ": " + GetParam().message + "\n");
    EXPECT_EQ(dir.read("t.txt.dec"), "stary");
    // A temporary file left behind would make it five.
    EXPECT_EQ(dir.count(), 4u); // heslo, t.txt, .age, .dec
}

const std::string kDamaged = "Soubor je poškozený nebo byl změněn!";

// Status 5 stands for a file that cannot be accepted as it is, 2 for one that a passphrase does
// not open. The intro age-encryption.org/v1 is 21 characters, so substr(21) and insert(21) work at
// the newline after it. CutShort takes the last byte of the last chunk's 16-byte tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgeRefused,
    testing::Values(
        RefusedCase{"FlippedBodyBit",
                    [](const std::string& f) {
                        std::string s = f;
                        // Falls in the second chunk: the last 100 bytes are 84 of its ciphertext
                        // and its 16-byte tag.
                        s[s.size() - 100] ^= 0x04;
                        return s;
                    },
                    5, kDamaged},
        RefusedCase{"CutShort", [](const std::string& f) { return f.substr(0, f.size() - 1); }, 5,
                    kDamaged},
        RefusedCase{"DataAfterTheEnd", [](const std::string& f) { return f + "x"; }, 5, kDamaged},
        // Only like the intro: damage, not a .kry with a wrong password.
        RefusedCase{"IntroOfAnotherVersion",
                    [](const std::string& f) { return "age-encryption.org/v2" + f.substr(21); }, 5,
                    kDamaged},
        RefusedCase{"IntroWithABlankAfterIt",
                    [](const std::string& f) { return std::string(f).insert(21, " "); }, 5,
                    kDamaged},
        RefusedCase{"ArmorLineMisspelt",
                    [](const std::string& f) { return "-----BEGIN age\n" + f; }, 5, kDamaged},
        RefusedCase{"WorkFactorTooHigh",
                    [](const std::string& f) {
                        std::string s = f;
                        // Swaps four characters for four on the scrypt line. The MAC no longer
                        // fits either, yet the message speaks of the work factor: it has to be
                        // judged before scrypt runs, while the MAC can be checked only with the
                        // file key that scrypt helps to unwrap.
                        return s.replace(s.find(" 10\n"), 4, " 23\n");
                    },
                    5, "Soubor žádá vyšší pracovní faktor scrypt, než tato verze dovolí!"},
        RefusedCase{"MadeForAKey",
                    [](const std::string& f) {
                        std::string s = f;
                        const size_t at = s.find("scrypt");
                        // Replaces the type, the salt and the work factor, up to the end of the
                        // line. abc is no valid share, yet the file is still told to be for a key
                        // and not called damaged.
                        return s.replace(at, s.find('\n', at) - at, "X25519 abc");
                    },
                    2, "Soubor je zašifrován pro klíč, ne heslem!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliAge, AWrongPassphraseIsTold) {
    dir.write("t.txt", "text");
    ASSERT_EQ(
        zuno({"encrypt", "--format", "age", "--work-factor", "10", dir.path("t.txt")}).exitCode, 0);
    dir.write("heslo", "jine\n");
    const CliRun run = zuno({"decrypt", dir.path("t.txt.age")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "zuno-cli: " + dir.path("t.txt.age") + ": Nesprávné heslo! Přístup odepřen!\n");
    EXPECT_FALSE(dir.exists("t.txt.dec"));
}

TEST_F(CliAge, AFileForAKeyFromTheAgeToolIsTold) {
    ASSERT_TRUE(commandWorks("age-keygen -o " + dir.path("klic.txt")));
    dir.write("t.txt", "text");
    const std::string recipient = "$(age-keygen -y " + dir.path("klic.txt") + ")";
    ASSERT_TRUE(
        commandWorks("age -r " + recipient + " -o " + dir.path("t.age") + " " + dir.path("t.txt")));
    const CliRun run = zuno({"decrypt", dir.path("t.age")});
    // 2 and not 5: the file is sound, and a passphrase is the wrong thing for it.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("pro klíč, ne heslem"), std::string::npos) << run.err;
}

// With no format named, encrypt writes age for the passphrase at the
// default work factor, as the age tool reads it; only --format kry writes
// the old file, whose header is its key.
TEST_F(CliAge, EncryptWritesAgeUnlessKryIsNamed) {
    dir.write("dopis.txt", "Dopis\r\n");
    const CliRun made = zuno({"encrypt", dir.path("dopis.txt")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_FALSE(dir.exists("dopis.txt.kry"));
    const std::string strong = dir.read("dopis.txt.age");
    EXPECT_TRUE(strong.starts_with("age-encryption.org/v1\n-> scrypt ")) << strong;
    // 18 is what zuno-cli writes when --work-factor is not given.
    EXPECT_NE(strong.find(" 18\n"), std::string::npos);
    const TerminalRun opened =
        age({"-d", "-o", dir.path("by-age"), dir.path("dopis.txt.age")}, false);
    ASSERT_EQ(opened.exitCode, 0) << opened.screen;
    EXPECT_EQ(dir.read("by-age"), "Dopis\r\n");

    const CliRun armored =
        zuno({"encrypt", "--armor", "-o", dir.path("a.txt"), dir.path("dopis.txt")});
    ASSERT_EQ(armored.exitCode, 0) << armored.err;
    EXPECT_TRUE(dir.read("a.txt").starts_with("-----BEGIN AGE ENCRYPTED FILE-----\n"));

    const CliRun weak = zuno({"encrypt", "--format", "kry", dir.path("dopis.txt")});
    ASSERT_EQ(weak.exitCode, 0) << weak.err;
    EXPECT_EQ(dir.read("dopis.txt.kry").size(), 32u); // the header, one block
    ASSERT_EQ(zuno({"decrypt", "-o", dir.path("zpet"), dir.path("dopis.txt.kry")}).exitCode, 0);
    // A .kry does not give its input back byte for byte: the 7 bytes of text return as 17, with
    // ten spaces after them, where age above gave exactly 7.
    EXPECT_EQ(dir.read("zpet"), "Dopis\r\n" + std::string(10, ' '));
}

TEST_F(CliAge, UpgradeWritesWhatDecryptWouldAndRemovesOnlyWhenAsked) {
    const std::string text = "Dopis\r\nse dvěma řádky\n" + std::string(200'000, 'x');
    dir.write("dopis.txt", text);
    ASSERT_EQ(zuno({"encrypt", "--format", "kry", dir.path("dopis.txt")}).exitCode, 0);
    ASSERT_EQ(zuno({"decrypt", dir.path("dopis.txt.kry")}).exitCode, 0);
    // Upgrade is measured against this and not against text, since a .kry may come back with
    // spaces added at the end.
    const std::string decrypted = dir.read("dopis.txt.dec");

    const CliRun kept = zuno({"upgrade", dir.path("dopis.txt.kry")});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_TRUE(dir.exists("dopis.txt.kry"));
    const TerminalRun opened =
        age({"-d", "-o", dir.path("by-age"), dir.path("dopis.txt.age")}, false);
    ASSERT_EQ(opened.exitCode, 0) << opened.screen;
    EXPECT_TRUE(dir.read("by-age") == decrypted);

    const CliRun removed = zuno({"upgrade", "--remove", dir.path("dopis.txt.kry")});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(dir.exists("dopis.txt.kry"));
    ASSERT_EQ(zuno({"decrypt", dir.path("dopis.txt.age")}).exitCode, 0);
    EXPECT_TRUE(dir.read("dopis.txt.dec") == decrypted);
}

TEST_F(CliAge, UpgradeRefusesAWrongPasswordAndKeepsEverything) {
    dir.write("dopis", "text");
    ASSERT_EQ(zuno({"encrypt", "--format", "kry", dir.path("dopis")}).exitCode, 0);
    ASSERT_EQ(zuno({"upgrade", dir.path("dopis.kry")}).exitCode, 0);
    EXPECT_TRUE(dir.exists("dopis.age")); // dopis.kry -> dopis.age
    const std::string before = dir.read("dopis.age");
    dir.write("heslo", "jine\n");
    // With --remove a mistake would cost the source, so a wrong password must leave the .kry in
    // place and the .age from the earlier run unchanged.
    const CliRun run = zuno({"upgrade", "--remove", dir.path("dopis.kry")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(dir.exists("dopis.kry"));
    EXPECT_EQ(dir.read("dopis.age"), before);

    // 32 bytes, the size of the one-block .kry in the test of encrypt, but nothing that a password
    // made. Upgrade answers as for a wrong password and writes no output.
    dir.write("holy", std::string(32, 'k'));
    EXPECT_EQ(zuno({"upgrade", dir.path("holy")}).exitCode, 2);
    EXPECT_FALSE(dir.exists("holy.age"));
}

// Telling the formats apart must not eat the start of a pipe.
TEST_F(CliAge, KryFromAPipeStillDecrypts) {
    dir.write("t.txt", "tajne\r\n");
    ASSERT_EQ(zuno({"encrypt", "--format", "kry", dir.path("t.txt")}).exitCode, 0);
    const std::string fifo = dir.path("roura");
    ASSERT_TRUE(commandWorks("mkfifo " + fifo));
    // Opening a FIFO waits until its other end is open too, so cat has to run in the background,
    // or the command would hang before zuno-cli starts.
    ASSERT_TRUE(commandWorks("cat " + dir.path("t.txt.kry") + " > " + fifo + " & " +
                             ZUNO_CLI_BINARY + " decrypt --password-file " + dir.path("heslo") +
                             " " + fifo));
    // The name roura has no .kry or .age ending to replace, so .enk.dec is put after it.
    EXPECT_EQ(dir.read("roura.enk.dec"), "tajne\r\n" + std::string(10, ' '));
}

struct FileCase {
    const char* name;
    // An "@x" here is turned into the path of x as well, since the scratch folder is not known
    // until the test runs.
    std::vector<std::string> args; // the file follows
    std::string file;
    std::string folder; // made where the output would go ("" for none)
    std::string detail; // "@x" stands for the scratch file x
    bool output;        // the output is blamed, not the input
};

class AgeFileFailure : public CliAge, public testing::WithParamInterface<FileCase> {};

// The message tells the input from the output, and why.
TEST_P(AgeFileFailure, SaysWhichFileAndWhy) {
    const FileCase& c = GetParam();
    // These runs make the inputs for all cases: t.txt.age, dopis and dopis.kry. The cases with
    // chybi in the name need a file that is missing.
    dir.write("t.txt", "text");
    dir.write("dopis", "text");
    ASSERT_EQ(zuno({"encrypt", "--format", "kry", dir.path("dopis")}).exitCode, 0);
    ASSERT_EQ(
        zuno({"encrypt", "--format", "age", "--work-factor", "10", dir.path("t.txt")}).exitCode, 0);
    if (!c.folder.empty()) {
        // A folder under the output's name makes creating the file fail whatever rights the user
        // has.
        std::filesystem::create_directory(dir.path(c.folder));
    }
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        args.push_back(arg[0] == '@' ? dir.path(arg.substr(1)) : arg);
    }
    args.push_back(dir.path(c.file));
    const CliRun run = zuno(args);
    std::string detail = c.detail;
    if (detail[0] == '@') {
        // In "@dopis.age: je to složka" the colon is at 10, so substr(1, 9) is dopis.age. The
        // colon is looked for before the path is put in, as a path could hold one of its own.
        const size_t colon = detail.find(':');
        detail = dir.path(detail.substr(1, colon - 1)) + detail.substr(colon);
    }
    EXPECT_EQ(run.exitCode, 1);
    // The line begins with the input's path even when the output is at fault; the output's own
    // path is in the detail.
    EXPECT_EQ(run.err,
              "zuno-cli: " + dir.path(c.file) + ": " +
                  (c.output ? "Výstupní soubor nelze vytvořit!" : "Soubor nelze otevřít!") + " (" +
                  detail + ")\n");
}

// UpgradeOntoItself gives the input as -o. That has to be refused before anything is written, or
// the source would be overwritten while it is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgeFileFailure,
    testing::Values(FileCase{"EncryptMissing",
                             {"encrypt", "--format", "age"},
                             "chybi",
                             "",
                             "soubor neexistuje",
                             false},
                    FileCase{"EncryptIntoAFolder",
                             {"encrypt", "--format", "age", "--work-factor", "10"},
                             "dopis",
                             "dopis.age",
                             "@dopis.age: je to složka",
                             true},
                    FileCase{"DecryptIntoAFolder",
                             {"decrypt"},
                             "t.txt.age",
                             "t.txt.dec",
                             "@t.txt.dec: je to složka",
                             true},
                    FileCase{
                        "UpgradeMissing", {"upgrade"}, "chybi.kry", "", "soubor neexistuje", false},
                    FileCase{"UpgradeIntoAFolder",
                             {"upgrade"},
                             "dopis.kry",
                             "dopis.age",
                             "@dopis.age: je to složka",
                             true},
                    FileCase{"UpgradeOntoItself",
                             {"upgrade", "-o", "@dopis.kry"},
                             "dopis.kry",
                             "",
                             "@dopis.kry: výstup by přepsal vstupní soubor",
                             true}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO gives its first bytes once: the format is told from them and the
// run still gets them, for age files as for .kry.
TEST_F(CliAge, AgeFromAPipeDecrypts) {
    // More than the 64 KiB that a Linux pipe holds by default, so cat is still writing while
    // zuno-cli reads.
    dir.write("t.txt", randomBytes(100'000, 5));
    ASSERT_EQ(
        zuno({"encrypt", "--format", "age", "--work-factor", "10", dir.path("t.txt")}).exitCode, 0);
    const std::string fifo = dir.path("roura");
    ASSERT_TRUE(commandWorks("mkfifo " + fifo));
    ASSERT_TRUE(commandWorks("cat " + dir.path("t.txt.age") + " > " + fifo + " & " +
                             ZUNO_CLI_BINARY + " decrypt --password-file " + dir.path("heslo") +
                             " " + fifo));
    EXPECT_TRUE(dir.read("roura.enk.dec") == dir.read("t.txt"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class AgeUsage : public CliAge, public testing::WithParamInterface<UsageCase> {};

TEST_P(AgeUsage, IsWrongUsage) {
    dir.write("t.txt", "text");
    std::vector<std::string> args = GetParam().args;
    args.push_back(dir.path("t.txt"));
    const CliRun run = zuno(args);
    // 64 is EX_USAGE from sysexits.h. Wrong options have to be found before any work starts, so no
    // output of either format may appear.
    EXPECT_EQ(run.exitCode, 64) << run.err;
    EXPECT_FALSE(dir.exists("t.txt.age"));
    EXPECT_FALSE(dir.exists("t.txt.kry"));
}

// 9 and 23 lie outside the accepted range, whose lower end, 10, other tests use. 1x must fail as a
// whole and not be read as 1. --armor and --work-factor do not go with kry, --format not with
// decrypt and --remove not with encrypt.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgeUsage,
    testing::Values(
        UsageCase{"UnknownFormat", {"encrypt", "--format", "zip"}},
        UsageCase{"WorkFactorTooLow", {"encrypt", "--format", "age", "--work-factor", "9"}},
        UsageCase{"WorkFactorTooHigh", {"encrypt", "--format", "age", "--work-factor", "23"}},
        UsageCase{"WorkFactorNotANumber", {"encrypt", "--format", "age", "--work-factor", "1x"}},
        UsageCase{"ArmorForKry", {"encrypt", "--format", "kry", "--armor"}},
        UsageCase{"WorkFactorForKry", {"encrypt", "--format", "kry", "--work-factor", "12"}},
        UsageCase{"FormatForDecrypt", {"decrypt", "--format", "age"}},
        UsageCase{"RemoveForEncrypt", {"encrypt", "--remove"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
