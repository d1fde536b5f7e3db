// The names zuno-cli works with: made absolute before the output rules
// run, an output already written in the run kept from a second input, -o
// for one file, and "-" for standard input and output.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kText = "Ahoj\r\nsvete\r\n";
// The 13 bytes of kText come back as 18, so a test that decrypts a .kry compares with this and not
// with kText. An age round trip gives its input back exactly.
const std::string kTextBack = kText + std::string(5, ' '); // as .kry gives it back
// Only the fixed part of the message. The tests add the output in parentheses: its full path, or
// "standardní výstup" for standard output.
const std::string kWrittenBefore = "Výstupní soubor už v tomto běhu vznikl, znovu se nepřepíše!";

class CliNames : public testing::Test {
  protected:
    ScratchFolder dir;

    // Every test starts with dopis.txt.kry already in the folder, both as ready input and as the
    // bytes to compare with. A failed assertion here keeps the test's body from running.
    void SetUp() override {
        dir.write("heslo", "heslo\n");
        dir.write("dopis.txt", kText);
        const CliRun made = zuno({"encrypt", "--format", "kry", dir.path("dopis.txt")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // args[0] is the command; the password file goes after it.
    CliRun zuno(std::vector<std::string> args, const std::string& folder = "",
                const std::string& stdinBytes = "") {
        // args is a copy, so the caller's list stays as it was, but it must hold at least the
        // command. {"decrypt", "-"} becomes decrypt --password-file <heslo> -, which leaves
        // standard input free for the data.
        args.insert(args.begin() + 1, {"--password-file", dir.path("heslo")});
        // With a folder given, relative names in args are taken from there: "." is the scratch
        // folder itself, "sub" a folder in it.
        return folder.empty() ? dir.run(args, stdinBytes) : dir.runIn(folder, args, stdinBytes);
    }

    // The .dec rule cuts at the last dot of the whole name.
    bool folderHasADot() const { return dir.path("").find('.') != std::string::npos; }
};

// "./a1" is the same file as "a1", so it gets the same output as from the
// windowed program: a1.enk.dec, not "./.dec".
TEST_F(CliNames, RelativeNamesGetTheOutputsOfTheirFullNames) {
    // a1 has no dot of its own, so a dot in the scratch folder's path would be the last one of the
    // full name, and the cut would fall there instead of giving a1.enk.dec.
    if (folderHasADot()) {
        GTEST_SKIP() << "the scratch folder's name has a dot: " << dir.path("");
    }
    dir.write("a1", dir.read("dopis.txt.kry"));
    dir.write("b1", dir.read("dopis.txt.kry"));
    fs::create_directory(dir.path("sub"));
    // The third name does not exist. It shows that one bad input leaves the others' outputs in
    // place, and that its message keeps the "sub/../" it was typed with.
    const CliRun run = zuno({"decrypt", "./a1", "./b1", "sub/../a1.kry"}, ".");
    EXPECT_EQ(run.exitCode, 1) << run.err; // a1.kry does not exist
    EXPECT_EQ(dir.read("a1.enk.dec"), kTextBack);
    EXPECT_EQ(dir.read("b1.enk.dec"), kTextBack);
    // Cut at their only dot, "./a1" and "./b1" would both come to ".dec", so this one check covers
    // both names.
    EXPECT_FALSE(dir.exists(".dec"));
    // The messages name a file as it was given.
    EXPECT_EQ(run.err, "zuno-cli: sub/../a1.kry: Soubor nelze otevřít! (soubor neexistuje)\n");

    // Seen from sub, ../b1 is the b1 decrypted above, and its output belongs beside it, not in the
    // current folder. b1.enk.dec is there from the run before, yet this run succeeds: the refusal
    // to write an output twice holds within one run only.
    const CliRun up = zuno({"decrypt", "../b1"}, "sub");
    EXPECT_EQ(up.exitCode, 0) << up.err;
    EXPECT_FALSE(dir.exists("sub/b1.enk.dec"));
}

// Both names lead to prace.dec; the second must not replace the first's.
TEST_F(CliNames, ASecondInputForAWrittenOutputIsRefused) {
    if (folderHasADot()) {
        GTEST_SKIP() << "the scratch folder's name has a dot: " << dir.path("");
    }
    // The last dot of <scratch>/prace.d/a1 is in the folder's name, so the cut leaves
    // <scratch>/prace and the output is <scratch>/prace.dec, outside prace.d. The same happens to
    // b1.
    fs::create_directory(dir.path("prace.d"));
    dir.write("prace.d/a1", dir.read("dopis.txt.kry"));
    // b1 gets a different text from a1, so that a second write of prace.dec would show in its
    // contents.
    dir.write("jiny.txt", "jiny text");
    ASSERT_EQ(zuno({"encrypt", "--format", "kry", dir.path("jiny.txt")}).exitCode, 0);
    dir.write("prace.d/b1", dir.read("jiny.txt.kry"));

    const CliRun run = zuno({"decrypt", "prace.d/a1", "prace.d/b1", "dopis.txt.kry"}, ".");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "zuno-cli: prace.d/b1: " + kWrittenBefore + " (" + dir.path("prace.dec") + ")\n");
    EXPECT_EQ(dir.read("prace.dec"), kTextBack);
    EXPECT_TRUE(dir.exists("dopis.txt.dec")); // the rest still ran
}

// The first word of args must be the command, because zuno puts the password file right after it.
struct TwiceCase {
    const char* name;
    std::vector<std::string> args; // after the command; "@x" is the scratch file x
    std::string output;
};

// CliNames is already a test fixture, so the parameter comes through WithParamInterface. Each case
// gets the folder, SetUp's files and zuno as the plain tests do.
class WrittenTwice : public CliNames, public testing::WithParamInterface<TwiceCase> {};

TEST_P(WrittenTwice, OnlyTheFirstIsWritten) {
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args) {
        args.push_back(arg[0] == '@' ? dir.path(arg.substr(1)) : arg);
    }
    // SetUp has already made dopis.txt.kry; left there, it would satisfy the existence check below
    // even if this run wrote nothing. Where the output does not exist yet, remove does nothing.
    fs::remove(dir.path(GetParam().output));
    const CliRun run = zuno(args, ".");
    EXPECT_EQ(run.exitCode, 1);
    // Searched for, not compared whole, since the message begins with the refused input as it was
    // typed, and that differs from case to case.
    EXPECT_NE(run.err.find(kWrittenBefore + " (" + dir.path(GetParam().output) + ")"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(dir.exists(GetParam().output));
}

// Each case names one file in two spellings. The age work factor is a power of two, so 10 means
// 1024 scrypt rounds and keeps the run quick.
INSTANTIATE_TEST_SUITE_P(
    Table, WrittenTwice,
    testing::Values(
        TwiceCase{"SameNameTwice",
                  {"encrypt", "--format", "kry", "dopis.txt", "./dopis.txt"},
                  "dopis.txt.kry"},
        TwiceCase{"FullAndRelative",
                  {"encrypt", "--format", "kry", "@dopis.txt", "dopis.txt"},
                  "dopis.txt.kry"},
        TwiceCase{"AgeTwice",
                  {"encrypt", "--format", "age", "--work-factor", "10", "dopis.txt", "@dopis.txt"},
                  "dopis.txt.age"},
        TwiceCase{
            "DecryptTwice", {"decrypt", "dopis.txt.kry", "./dopis.txt.kry"}, "dopis.txt.dec"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed first run wrote nothing, so the second may write the name.
TEST_F(CliNames, AnOutputThatWasNotWrittenIsNoHindrance) {
    // Both names cut to kratky.dec. The first file is six bytes that cannot be decrypted, the
    // second a whole .kry under a .txt name, so only the second has anything to write.
    dir.write("kratky.kry", "kratky");
    dir.write("kratky.txt", dir.read("dopis.txt.kry"));
    const CliRun run = zuno({"decrypt", dir.path("kratky.kry"), dir.path("kratky.txt")});
    // The first file's failure decides the exit code, though the second file succeeded.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(dir.read("kratky.dec"), kTextBack);
}

struct OutputCase {
    const char* name;
    std::vector<std::string> args; // "@x" is the scratch file x
    std::string output;            // the file -o names
    std::string usual;             // the file the rule would have written
};

class OutputOption : public CliNames, public testing::WithParamInterface<OutputCase> {};

// -o writes the one file's output where it says, and nothing where the
// rule would have.
TEST_P(OutputOption, WritesTheNamedFileOnly) {
    const OutputCase& c = GetParam();
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        args.push_back(arg.find('@') != std::string::npos
                           ? arg.substr(0, arg.find('@')) + dir.path(arg.substr(arg.find('@') + 1))
                           : arg);
    }
    // For the .kry encryptions this is SetUp's own file, which would otherwise fail the check that
    // the usual output is absent.
    fs::remove(dir.path(c.usual));
    const CliRun run = zuno(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(dir.exists(c.output));
    EXPECT_FALSE(dir.exists(c.usual));
    // Only decrypted text can be compared with kTextBack; in this table that is zpet.txt. The
    // encrypted outputs are checked for being there.
    if (c.output.ends_with(".dec") || c.output.ends_with(".txt")) {
        EXPECT_EQ(dir.read(c.output), kTextBack);
    }
}

// The first four cases are the four spellings of the option: short or long, with the name as the
// next word or attached. The rest take -o through age, decrypt and upgrade.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputOption,
    testing::Values(OutputCase{"EncryptShort",
                               {"encrypt", "--format", "kry", "-o", "@jinam.kry", "@dopis.txt"},
                               "jinam.kry",
                               "dopis.txt.kry"},
                    OutputCase{"EncryptAttached",
                               {"encrypt", "--format", "kry", "-o@jinam.kry", "@dopis.txt"},
                               "jinam.kry",
                               "dopis.txt.kry"},
                    OutputCase{
                        "EncryptLong",
                        {"encrypt", "--format", "kry", "--output", "@jinam.kry", "@dopis.txt"},
                        "jinam.kry",
                        "dopis.txt.kry"},
                    OutputCase{"EncryptLongEquals",
                               {"encrypt", "--format", "kry", "--output=@jinam.kry", "@dopis.txt"},
                               "jinam.kry",
                               "dopis.txt.kry"},
                    OutputCase{"EncryptAge",
                               {"encrypt", "--format", "age", "--work-factor", "10", "-o",
                                "@jinam.age", "@dopis.txt"},
                               "jinam.age",
                               "dopis.txt.age"},
                    OutputCase{"Decrypt",
                               {"decrypt", "-o", "@zpet.txt", "@dopis.txt.kry"},
                               "zpet.txt",
                               "dopis.txt.dec"},
                    OutputCase{"Upgrade",
                               {"upgrade", "-o", "@nove.age", "@dopis.txt.kry"},
                               "nove.age",
                               "dopis.txt.age"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliNames, OutputOptionFollowsTheCurrentFolder) {
    fs::create_directory(dir.path("sub"));
    const CliRun run = zuno({"decrypt", "-o", "../zpet.txt", "../dopis.txt.kry"}, "sub");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("zpet.txt"), kTextBack);
}

TEST_F(CliNames, OutputOptionWithSeveralFilesIsWrongUsage) {
    const size_t before = dir.count();
    // heslo exists and serves as the second input, so the number of files is the only thing wrong.
    // The unchanged count below shows that the first file was not processed either.
    const CliRun run = zuno({"encrypt", "--format", "kry", "-o", dir.path("x.kry"),
                             dir.path("dopis.txt"), dir.path("heslo")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err,
              "zuno-cli: Volba -o patří jen k jednomu souboru! Nápověda: zuno-cli --help\n");
    EXPECT_EQ(dir.count(), before);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

// Not built on CliNames: these cases bring their own --password-file, and zuno would add a second
// one.
class StreamUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(StreamUsage, IsWrongUsage) {
    ScratchFolder dir;
    // The content is no real .kry. The usage error has to come before the file is decrypted, or
    // another message would appear.
    dir.write("dopis.kry", "x");
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args) {
        args.push_back(arg[0] == '@' ? dir.path(arg.substr(1)) : arg);
    }
    const CliRun run = dir.run(args, "heslo\n");
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "zuno-cli: " + GetParam().message + "\n");
}

// --remove is refused with the same message whether the input or the output is a stream. A missing
// name for -o is reported with the word as typed, "-o" or "--output=".
INSTANTIATE_TEST_SUITE_P(
    Table, StreamUsage,
    testing::Values(
        UsageCase{"PasswordAndFileFromStdin",
                  {"encrypt", "--format", "kry", "--password-file", "-", "-"},
                  "Standardní vstup nemůže nést heslo i soubor! Nápověda: zuno-cli --help"},
        UsageCase{"RemoveFromStdin",
                  {"upgrade", "--remove", "--password-file", "@dopis.kry", "-"},
                  "Volba --remove potřebuje soubor .kry i soubor .age na disku! Nápověda: "
                  "zuno-cli --help"},
        UsageCase{"RemoveToStdout",
                  {"upgrade", "--remove", "-o", "-", "--password-file", "@dopis.kry", "@dopis.kry"},
                  "Volba --remove potřebuje soubor .kry i soubor .age na disku! Nápověda: "
                  "zuno-cli --help"},
        UsageCase{"OutputWithoutName",
                  {"encrypt", "--format", "kry", "--password-file", "-", "@dopis.kry", "-o"},
                  "-o: Chybí jméno výstupního souboru! Nápověda: zuno-cli --help"},
        UsageCase{"OutputEmpty",
                  {"encrypt", "--format", "kry", "--password-file", "-", "--output=", "@dopis.kry"},
                  "--output=: Chybí jméno výstupního souboru! Nápověda: zuno-cli --help"}),
    [](const auto& info) { return std::string(info.param.name); });

// "-" reads standard input and writes standard output; no file appears.
TEST_F(CliNames, StandardInputToStandardOutputRoundTrips) {
    const size_t before = dir.count();
    const CliRun sealed = zuno({"encrypt", "--format", "kry", "-"}, "", kText);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    // The same text and password give the same .kry bytes, so the stream's output can be compared
    // with the file SetUp made.
    EXPECT_TRUE(sealed.rawOut == dir.read("dopis.txt.kry"));
    const CliRun opened = zuno({"decrypt", "-"}, "", sealed.rawOut);
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_TRUE(opened.rawOut == kTextBack);
    EXPECT_EQ(dir.count(), before);
}

TEST_F(CliNames, AgeThroughStandardStreamsIsToldByItsFirstBytes) {
    for (const bool armor : {false, true}) {
        std::vector<std::string> encrypt = {"encrypt",       "--format", "age",
                                            "--work-factor", "10",       "-"};
        if (armor) {
            // Index 5 is the closing "-", so --armor goes in just before it. The list is built
            // anew in each pass, and the option does not carry over.
            encrypt.insert(encrypt.begin() + 5, "--armor");
        }
        // The length 10 is needed: eight bytes of PNG signature and two zero bytes, at the first
        // of which a plain C string would end.
        const std::string binary = std::string("\x89PNG\r\n\x1A\n\0\0", 10) + kText;
        const CliRun sealed = zuno(encrypt, "", binary);
        ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
        // rfind from position 0 can match only at the start, so this asks whether the output
        // begins with the header.
        EXPECT_EQ(sealed.rawOut.rfind(armor ? "-----BEGIN AGE" : "age-encryption.org/v1\n", 0), 0u);
        const CliRun opened = zuno({"decrypt", "-"}, "", sealed.rawOut);
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        EXPECT_TRUE(opened.rawOut == binary) << "armor " << armor;
    }
}

TEST_F(CliNames, StandardStreamsMeetFilesThroughOutputOption) {
    const CliRun toFile =
        zuno({"encrypt", "--format", "kry", "-o", dir.path("z-roury.kry"), "-"}, "", kText);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(dir.read("z-roury.kry") == dir.read("dopis.txt.kry"));
    EXPECT_EQ(toFile.rawOut, "");

    const CliRun toStdout = zuno({"decrypt", "-o", "-", dir.path("dopis.txt.kry")});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_TRUE(toStdout.rawOut == kTextBack);
    EXPECT_FALSE(dir.exists("dopis.txt.dec"));

    // Age output differs from run to run, so the upgraded bytes are checked by decrypting them.
    // The five spaces are still there, as upgrade carries over what the .kry gives back.
    const CliRun upgraded = zuno({"upgrade", "-"}, "", dir.read("dopis.txt.kry"));
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err;
    const CliRun back = zuno({"decrypt", "-"}, "", upgraded.rawOut);
    EXPECT_TRUE(back.rawOut == kTextBack);
}

// The second "-" would write standard output again.
TEST_F(CliNames, StandardOutputIsWrittenOnce) {
    const CliRun run = zuno({"encrypt", "--format", "kry", "-", "-"}, "", kText);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "zuno-cli: -: " + kWrittenBefore + " (standardní výstup)\n");
    // Exactly one encrypted copy: the refused second "-" added nothing after it.
    EXPECT_TRUE(run.rawOut == dir.read("dopis.txt.kry"));
}

TEST(CliHelpConventions, NamesTheNewOptions) {
    ScratchFolder dir;
    const std::string help = dir.run({"--help"}).out;
    for (const char* option : {"-o, --output VÝSTUP", "-q, --quiet", "SOUBOR \"-\"", "TERM", "4096",
                               "BOM", "/dev/tty", "SIGINT"}) {
        // EXPECT lets the loop go on, so one run reports every text the help lacks.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

} // namespace
