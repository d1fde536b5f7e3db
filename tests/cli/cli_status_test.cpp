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

// One expected line of standard error. With a file it reads "zuno-cli: <full name>: <message>",
// without one "zuno-cli: <message>".
struct Line {
    std::string file;    // "" when the line names no file
    std::string message; // "@name" in it stands for the scratch file's full name
};

// One row of the table: what is run, what it reads on standard input, and what must come of it. An
// empty err leaves standard error unchecked; it does not demand silence.
struct StatusCase {
    const char* name;
    std::vector<std::string> args; // "@name" stands for the scratch file name
    std::string stdinBytes;
    int exitCode;
    std::vector<Line> err;
    std::vector<std::string> produced = {}; // files the run must still have written
};

const std::string kOpen = "Soubor nelze otevřít!";
// Built from kOpen, which must stay above it: constants in one file are initialized from top to
// bottom.
const std::string kMissing = kOpen + " (soubor neexistuje)";
const std::string kFolder = kOpen + " (je to složka)";
const std::string kCreate = "Výstupní soubor nelze vytvořit!";
const std::string kWrong = "Nesprávné heslo! Přístup odepřen!";
const std::string kIncomplete = "Nekompletní soubor!";

class CliStatus : public testing::TestWithParam<StatusCase> {
  protected:
    // GoogleTest makes a new fixture object for each row, so every row gets a folder of its own
    // and cannot see another's output.
    ScratchFolder dir;

    // Every case finds the same folder: good.txt with its .kry, a short
    // file, a truncated .kry, a .dec and a subfolder.
    void SetUp() override {
        dir.write("good.txt", "Dobrý den,\r\nposílám heslo.\r\n");
        const CliRun made =
            dir.run({"encrypt", "--format", "kry", "--password-file", "-", dir.path("good.txt")},
                    "heslo\n");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::string kry = dir.read("good.txt.kry");
        ASSERT_EQ(kry.size(), 16u + 32u);
        dir.write("short.kry", kry.substr(0, 5));
        dir.write("truncated.kry", kry.substr(0, kry.size() - 9));
        dir.write("x.dec", kry);
        std::filesystem::create_directory(dir.path("slozka"));
        dir.write("jen-cteni.kry", "older");
        std::filesystem::permissions(dir.path("jen-cteni.kry"),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read);
    }

    // Expands only an "@" at the very start and takes the rest as the name, whatever it contains.
    // An empty string comes back unchanged.
    std::string expand(const std::string& arg) const {
        return !arg.empty() && arg[0] == '@' ? dir.path(arg.substr(1)) : arg;
    }

    // Each "@name" (up to a blank, a colon or a parenthesis) as its full name.
    std::string expandAll(const std::string& text) const {
        // In " (@slozka: je to složka)" the blank and the parenthesis are copied, "slozka" is
        // replaced by its full name, and copying goes on from the colon. Full names go straight to
        // out, so an "@" inside one is not expanded again.
        std::string out;
        for (size_t at = 0; at < text.size();) {
            if (text[at] != '@') {
                out += text[at++];
                continue;
            }
            const size_t end = text.find_first_of(" :)", at);
            // A name that runs to the end of the text has no delimiter after it, as in
            // "@good.txt".
            const size_t stop = end == std::string::npos ? text.size() : end;
            // The system's own separators, as the full names come back.
            out += std::filesystem::path(dir.path(text.substr(at + 1, stop - at - 1)))
                       .make_preferred()
                       .string();
            // Stops on the delimiter, not past it, so that the next turn copies it.
            at = stop;
        }
        return out;
    }
};

TEST_P(CliStatus, ExitCodeAndMessages) {
    const StatusCase& c = GetParam();
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        // expandAll and not expand, because a name can be joined to its option: "-o@jen-cteni.kry"
        // has its "@" in third place.
        args.push_back(expandAll(arg));
    }
    const CliRun run = dir.run(args, c.stdinBytes);

    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string expected;
    // The lines are joined in row order and compared as one text, so a missing, extra or reordered
    // message fails the row.
    for (const auto& line : c.err) {
        expected += "zuno-cli: " + (line.file.empty() ? "" : expand(line.file) + ": ") +
                    expandAll(line.message) + "\n";
    }
    // Rows without expected lines, such as NoArguments, check the exit code and standard output
    // only.
    if (!c.err.empty()) {
        EXPECT_EQ(run.err, expected);
    }
    // Holds for every row, including those where some of the files were processed successfully.
    EXPECT_EQ(run.out, "");
    // Only the presence of the files is checked, not their content.
    for (const auto& file : c.produced) {
        EXPECT_TRUE(dir.exists(file)) << file;
    }
}

const std::vector<std::string> kEnc = {"encrypt", "--format", "kry", "--password-file", "-"};
const std::vector<std::string> kDec = {"decrypt", "--password-file", "-"};

// Takes head by value, so kEnc and kDec themselves stay unchanged from row to row.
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
                   {{"@chybi.txt", kMissing}}},
        StatusCase{"EncryptFolder", with(kEnc, {"@slozka"}), "heslo\n", 1, {{"@slozka", kFolder}}},
        StatusCase{"DecryptMissingFile",
                   with(kDec, {"@chybi.kry"}),
                   "heslo\n",
                   1,
                   {{"@chybi.kry", kMissing}}},
        StatusCase{"DecryptFolder", with(kDec, {"@slozka"}), "heslo\n", 1, {{"@slozka", kFolder}}},
        StatusCase{"OutputIsAFolder",
                   with(kEnc, {"-o", "@slozka", "@good.txt"}),
                   "heslo\n",
                   1,
                   {{"@good.txt", kCreate + " (@slozka: je to složka)"}}},
        StatusCase{"OutputFolderMissing",
                   with(kDec, {"--output", "@chybi/x.dec", "@good.txt.kry"}),
                   "heslo\n",
                   1,
                   {{"@good.txt.kry", kCreate + " (@chybi/x.dec: složka neexistuje)"}}},
        StatusCase{"OutputIsReadOnly",
                   with(kEnc, {"-o@jen-cteni.kry", "@good.txt"}),
                   "heslo\n",
                   1,
                   {{"@good.txt", kCreate + " (@jen-cteni.kry: soubor je jen pro čtení)"}}},
        StatusCase{"OutputWouldBeInputByOption",
                   with(kEnc, {"-o", "@good.txt", "@good.txt"}),
                   "heslo\n",
                   1,
                   {{"@good.txt", kCreate + " (@good.txt: výstup by přepsal vstupní soubor)"}}},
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
        StatusCase{"OutputWouldBeInput",
                   with(kDec, {"@x.dec"}),
                   "heslo\n",
                   1,
                   {{"@x.dec", kCreate + " (@x.dec: výstup by přepsal vstupní soubor)"}}},
        StatusCase{
            "SeveralFirstFailureCounts",
            with(kDec, {"@chybi.kry", "@good.txt.kry", "@short.kry", "@truncated.kry"}),
            "heslo\n",
            1,
            {{"@chybi.kry", kMissing}, {"@short.kry", kWrong}, {"@truncated.kry", kIncomplete}},
            {"good.txt.dec", "truncated.dec"}},
        StatusCase{"SeveralEncryptRestProcessed",
                   with(kEnc, {"@chybi.txt", "@good.txt"}),
                   "heslo\n",
                   1,
                   {{"@chybi.txt", kMissing}},
                   {"good.txt.kry"}},
        StatusCase{"PasswordFileMissing",
                   {"encrypt", "--format", "kry", "--password-file", "@chybi.heslo", "@good.txt"},
                   "",
                   1,
                   {{"@chybi.heslo", kMissing}}},
        StatusCase{"PasswordOutsideCp1250",
                   with(kEnc, {"@good.txt"}),
                   "heslo Ω\n",
                   64,
                   {{"", "Heslo obsahuje znaky, které nelze použít!"}}},
        StatusCase{"NoTerminalNoPasswordFile",
                   {"encrypt", "--format", "kry", "@good.txt"},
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
    // rfind with position 0 can match only at the very start, so this means "begins with" and
    // gives npos otherwise.
    EXPECT_EQ(run.out.rfind(GetParam().expectedStart, 0), 0u) << run.out;
}

// The version row ends in a line feed, so a longer version number that merely begins the same way
// does not pass. HelpAfterCommand shows that --help wins over the missing files.
INSTANTIATE_TEST_SUITE_P(
    Table, CliInfo,
    testing::Values(InfoCase{"Help", {"--help"}, "Použití"},
                    InfoCase{"HelpAfterCommand", {"decrypt", "--help"}, "Použití"},
                    InfoCase{"Version", {"--version"}, "zuno-cli " ZUNO_VERSION "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliHelp, StatesEveryExitCode) {
    ScratchFolder dir;
    const std::string help = dir.run({"--help"}).out;
    // The line feed and blanks around each number tie it to the start of a list line: "\n  6 " is
    // not found in the line for 64, nor in running text.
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

    const CliRun run =
        dir.run({"encrypt", "--format", "kry", "--password-file", "-", dir.path("obrazek.png"),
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
    std::vector<std::string> command;
    std::string large, largeOutput; // meets the limit
    std::string small, smallOutput; // goes through after it
};

class CliWriteFailure : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(CliWriteFailure, ExitsWithFourKeepsNothingAndRunsTheRest) {
    const WriteFailureCase& c = GetParam();
    ScratchFolder dir;
    dir.write("velky.txt", std::string(200000, 'v'));
    dir.write("maly.txt", "malý");
    const std::vector<std::string> encryptBoth = {
        "encrypt",           "--format", "kry", "--password-file", "-", dir.path("velky.txt"),
        dir.path("maly.txt")};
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
        std::vector<std::string> args = c.command;
        args.insert(args.end(), {"--password-file", "-", dir.path(c.large), dir.path(c.small)});
        run = dir.run(args, "heslo\n");
    }
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.err, "zuno-cli: " + dir.path(c.large) + ": Soubor se nepodařilo zapsat! (" +
                           dir.path(c.largeOutput) + ": soubor je příliš velký)\n");
    EXPECT_FALSE(dir.exists(c.largeOutput));
    EXPECT_TRUE(dir.exists(c.smallOutput));
    EXPECT_EQ(entries(), before + 1); // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(Table, CliWriteFailure,
                         testing::Values(WriteFailureCase{"Encrypt",
                                                          {"encrypt", "--format", "kry"},
                                                          "velky.txt",
                                                          "velky.txt.kry",
                                                          "maly.txt",
                                                          "maly.txt.kry"},
                                         WriteFailureCase{"Decrypt",
                                                          {"decrypt"},
                                                          "velky.txt.kry",
                                                          "velky.txt.dec",
                                                          "maly.txt.kry",
                                                          "maly.txt.dec"}),
                         [](const auto& info) { return std::string(info.param.name); });
// Causes the system gives that only POSIX shows this way.
TEST(CliCauses, NameTheSystemsReason) {
    ScratchFolder dir;
    dir.write("good.txt", "text");
    dir.write("heslo", "heslo\n");
    std::filesystem::create_symlink("/proc/self/mem", dir.path("pamet"));
    const auto line = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {args[0], "--password-file", dir.path("heslo")};
        all.insert(all.end(), args.begin() + 1, args.end());
        return dir.run(all).err;
    };
    // Reading /proc/self/mem from its start fails with EIO.
    EXPECT_EQ(line({"encrypt", "--format", "kry", dir.path("pamet")}),
              "zuno-cli: " + dir.path("pamet") +
                  ": Soubor nelze otevřít! (chyba vstupu/výstupu zařízení)\n");
    EXPECT_EQ(line({"encrypt", "--format", "kry", "-o", "/dev/null", dir.path("good.txt")}),
              "zuno-cli: " + dir.path("good.txt") +
                  ": Výstupní soubor nelze vytvořit! (/dev/null: není to obyčejný soubor)\n");
    EXPECT_EQ(line({"encrypt", "--format", "kry", "-o", dir.path("good.txt/x.kry"),
                    dir.path("good.txt")}),
              "zuno-cli: " + dir.path("good.txt") + ": Výstupní soubor nelze vytvořit! (" +
                  dir.path("good.txt/x.kry") + ": část cesty není složka)\n");
    EXPECT_EQ(line({"decrypt", dir.path("good.txt/x.kry")}),
              "zuno-cli: " + dir.path("good.txt/x.kry") +
                  ": Soubor nelze otevřít! (část cesty není složka)\n");
}
#endif

} // namespace
