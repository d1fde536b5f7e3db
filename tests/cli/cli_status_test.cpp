// zuno-cli's exit statuses and its one-line messages, one case per row.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

struct Line {
    std::string file; // "" when the line names no file
    std::string message;
};

struct StatusCase {
    const char* name;
    std::vector<std::string> args; // "@name" stands for the scratch file name
    std::string stdinBytes;
    int exitCode;
    std::vector<Line> err;
    std::vector<std::string> produced = {}; // files the run must still have written
};

const std::string kOpen = "Soubor nelze otevřít!";
const std::string kWrong = "Nesprávné heslo! Přístup odepřen!";
const std::string kIncomplete = "Nekompletní soubor!";

class CliStatus : public testing::TestWithParam<StatusCase> {
  protected:
    ScratchFolder dir;

    // Every case finds the same folder: good.txt with its .kry, a short
    // file, a truncated .kry, a .dec and a subfolder.
    void SetUp() override {
        dir.write("good.txt", "Dobrý den,\r\nposílám heslo.\r\n");
        const CliRun made =
            dir.run({"encrypt", "--password-file", "-", dir.path("good.txt")}, "heslo\n");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::string kry = dir.read("good.txt.kry");
        ASSERT_EQ(kry.size(), 16u + 32u);
        dir.write("short.kry", kry.substr(0, 5));
        dir.write("truncated.kry", kry.substr(0, kry.size() - 9));
        dir.write("x.dec", kry);
        std::filesystem::create_directory(dir.path("slozka"));
    }

    std::string expand(const std::string& arg) const {
        return !arg.empty() && arg[0] == '@' ? dir.path(arg.substr(1)) : arg;
    }
};

TEST_P(CliStatus, ExitCodeAndMessages) {
    const StatusCase& c = GetParam();
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        args.push_back(expand(arg));
    }
    const CliRun run = dir.run(args, c.stdinBytes);

    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string expected;
    for (const auto& line : c.err) {
        expected += "zuno-cli: " + (line.file.empty() ? "" : expand(line.file) + ": ") +
                    line.message + "\n";
    }
    if (!c.err.empty()) {
        EXPECT_EQ(run.err, expected);
    }
    EXPECT_EQ(run.out, "");
    for (const auto& file : c.produced) {
        EXPECT_TRUE(dir.exists(file)) << file;
    }
}

const std::vector<std::string> kEnc = {"encrypt", "--password-file", "-"};
const std::vector<std::string> kDec = {"decrypt", "--password-file", "-"};

std::vector<std::string> with(std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliStatus,
    testing::Values(
        StatusCase{"EncryptMissingFile",
                   with(kEnc, {"@chybi.txt"}),
                   "heslo\n",
                   1,
                   {{"@chybi.txt", kOpen}}},
        StatusCase{"EncryptFolder", with(kEnc, {"@slozka"}), "heslo\n", 1, {{"@slozka", kOpen}}},
        StatusCase{"DecryptMissingFile",
                   with(kDec, {"@chybi.kry"}),
                   "heslo\n",
                   1,
                   {{"@chybi.kry", kOpen}}},
        StatusCase{"DecryptFolder", with(kDec, {"@slozka"}), "heslo\n", 1, {{"@slozka", kOpen}}},
        StatusCase{"WrongPassword",
                   with(kDec, {"@good.txt.kry"}),
                   "Heslo\n",
                   2,
                   {{"@good.txt.kry", kWrong}}},
        StatusCase{"ShortFile", with(kDec, {"@short.kry"}), "heslo\n", 2, {{"@short.kry", kWrong}}},
        StatusCase{"TruncatedBody",
                   with(kDec, {"@truncated.kry"}),
                   "heslo\n",
                   3,
                   {{"@truncated.kry", kIncomplete}},
                   {"truncated.dec"}},
        StatusCase{"OutputWouldBeInput", with(kDec, {"@x.dec"}), "heslo\n", 1, {{"@x.dec", kOpen}}},
        StatusCase{"SeveralFirstFailureCounts",
                   with(kDec, {"@good.txt.kry", "@short.kry", "@chybi.kry", "@truncated.kry"}),
                   "heslo\n",
                   2,
                   {{"@short.kry", kWrong}, {"@chybi.kry", kOpen}, {"@truncated.kry", kIncomplete}},
                   {"good.txt.dec", "truncated.dec"}},
        StatusCase{"SeveralEncryptRestProcessed",
                   with(kEnc, {"@chybi.txt", "@good.txt"}),
                   "heslo\n",
                   1,
                   {{"@chybi.txt", kOpen}},
                   {"good.txt.kry"}},
        StatusCase{"PasswordFileMissing",
                   {"encrypt", "--password-file", "@chybi.heslo", "@good.txt"},
                   "",
                   1,
                   {{"@chybi.heslo", kOpen}}},
        StatusCase{"PasswordOutsideCp1250",
                   with(kEnc, {"@good.txt"}),
                   "heslo Ω\n",
                   64,
                   {{"", "Heslo obsahuje znaky, které nelze použít!"}}},
        StatusCase{"NoTerminalNoPasswordFile",
                   {"encrypt", "@good.txt"},
                   "heslo\n",
                   64,
                   {{"", "Heslo nelze zadat: chybí terminál, použijte --password-file!"}}},
        StatusCase{"NoArguments", {}, "", 64, {}},
        StatusCase{
            "NoFiles", kEnc, "heslo\n", 64, {{"", "Chybí soubor! Nápověda: zuno-cli --help"}}},
        StatusCase{"UnknownCommand",
                   {"zasifruj", "@good.txt"},
                   "",
                   64,
                   {{"zasifruj", "Neznámý příkaz! Nápověda: zuno-cli --help"}}},
        StatusCase{"UnknownOption",
                   {"encrypt", "--heslo", "x", "@good.txt"},
                   "",
                   64,
                   {{"--heslo", "Neznámá volba! Nápověda: zuno-cli --help"}}},
        StatusCase{
            "PasswordFileWithoutPath",
            {"encrypt", "--password-file"},
            "",
            64,
            {{"--password-file", "Chybí jméno souboru s heslem! Nápověda: zuno-cli --help"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoCase {
    const char* name;
    std::vector<std::string> args;
    std::string expectedStart;
};

class CliInfo : public testing::TestWithParam<InfoCase> {};

TEST_P(CliInfo, PrintsOnStdoutAndExitsZero) {
    ScratchFolder dir;
    const CliRun run = dir.run(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(GetParam().expectedStart, 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliInfo,
    testing::Values(InfoCase{"Help", {"--help"}, "Použití"},
                    InfoCase{"HelpAfterCommand", {"decrypt", "--help"}, "Použití"},
                    InfoCase{"Version", {"--version"}, "zuno-cli " ZUNO_VERSION "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliHelp, StatesEveryExitCode) {
    ScratchFolder dir;
    const std::string help = dir.run({"--help"}).out;
    for (const char* code :
         {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  6 ", "\n  64 "}) {
        EXPECT_NE(help.find(code), std::string::npos) << code;
    }
}

// Files whose text .kry cannot give back: each is refused with one line,
// keeps its older output, and the next file is still encrypted.
TEST(CliRefusal, ExitsWithSixKeepsTheOlderOutputAndRunsTheRest) {
    using namespace std::string_literals;
    ScratchFolder dir;
    dir.write("obrazek.png", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s);
    dir.write("obrazek.png.kry", "older");
    dir.write("utf16.txt", "\xFF\xFE"
                           "A\0h\0o\0j\0"s);
    dir.write("dopis.txt", "Ahoj\r\n");
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.path("")),
                             std::filesystem::directory_iterator());
    };
    const auto before = entries();

    const CliRun run = dir.run({"encrypt", "--password-file", "-", dir.path("obrazek.png"),
                                dir.path("utf16.txt"), dir.path("dopis.txt")},
                               "heslo\n");

    const std::string line =
        ": Soubor není textový, formát .kry by jej poškodil! Použijte --format age.\n";
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.err, "zuno-cli: " + dir.path("obrazek.png") + line +
                           "zuno-cli: " + dir.path("utf16.txt") + line);
    EXPECT_EQ(dir.read("obrazek.png.kry"), "older");
    EXPECT_FALSE(dir.exists("utf16.txt.kry"));
    EXPECT_TRUE(dir.exists("dopis.txt.kry"));
    EXPECT_EQ(entries(), before + 1); // no temporary file left behind
}

#ifndef _WIN32
// While it lives, files this process and its children write stop growing
// at bytes; a write past that fails instead of killing the writer.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

struct WriteFailureCase {
    const char* name;
    std::string command;
    std::string large, largeOutput; // meets the limit
    std::string small, smallOutput; // goes through after it
};

class CliWriteFailure : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(CliWriteFailure, ExitsWithFourKeepsNothingAndRunsTheRest) {
    const WriteFailureCase& c = GetParam();
    ScratchFolder dir;
    dir.write("velky.txt", std::string(200000, 'v'));
    dir.write("maly.txt", "malý");
    const std::vector<std::string> encryptBoth = {"encrypt", "--password-file", "-",
                                                  dir.path("velky.txt"), dir.path("maly.txt")};
    ASSERT_EQ(dir.run(encryptBoth, "heslo\n").exitCode, 0);
    std::filesystem::remove(dir.path(c.largeOutput));
    std::filesystem::remove(dir.path(c.smallOutput));
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.path("")),
                             std::filesystem::directory_iterator());
    };
    const auto before = entries();

    CliRun run;
    {
        const FileSizeLimit limit(100000);
        run = dir.run({c.command, "--password-file", "-", dir.path(c.large), dir.path(c.small)},
                      "heslo\n");
    }
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.err, "zuno-cli: " + dir.path(c.large) + ": Soubor se nepodařilo zapsat!\n");
    EXPECT_FALSE(dir.exists(c.largeOutput));
    EXPECT_TRUE(dir.exists(c.smallOutput));
    EXPECT_EQ(entries(), before + 1); // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliWriteFailure,
    testing::Values(WriteFailureCase{"Encrypt", "encrypt", "velky.txt", "velky.txt.kry", "maly.txt",
                                     "maly.txt.kry"},
                    WriteFailureCase{"Decrypt", "decrypt", "velky.txt.kry", "velky.txt.dec",
                                     "maly.txt.kry", "maly.txt.dec"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
