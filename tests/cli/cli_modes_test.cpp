// A new output is no more readable than its input: it gets the input's
// permission bits less the umask, as cp gives a copy; an existing output
// keeps its own where they are no wider. On every path: .kry, decryption,
// age, upgrade, -o.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Sets the umask for the runs of one test, and gives the old one back.
class Umask {
  public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t saved_;
};

struct ModeCase {
    const char* name;
    std::vector<std::string> command; // the command and its options; the input follows
    std::string input;                // made by encrypting dopis.txt when it is not dopis.txt
    mode_t inputMode;
    mode_t mask;
    std::string output;
    mode_t expected;
};

class NewOutputMode : public testing::TestWithParam<ModeCase> {};

TEST_P(NewOutputMode, IsTheInputsLessTheUmask) {
    const ModeCase& c = GetParam();
    ScratchFolder dir;
    dir.write("heslo", "heslo\n");
    dir.write("dopis.txt", "Dopis\r\n");
    const std::vector<std::string> password = {"--password-file", dir.path("heslo")};
    if (c.input == "dopis.txt.age") {
        dir.run({"encrypt", "--format", "age", "--work-factor", "10", password[0], password[1],
                 dir.path("dopis.txt")});
    } else if (c.input != "dopis.txt") {
        dir.run({"encrypt", "--format", "kry", password[0], password[1], dir.path("dopis.txt")});
    }
    ASSERT_TRUE(dir.exists(c.input));
    ASSERT_EQ(chmod(dir.path(c.input).c_str(), c.inputMode), 0);

    std::vector<std::string> args = {c.command[0], password[0], password[1]};
    for (size_t i = 1; i < c.command.size(); ++i) {
        args.push_back(c.command[i][0] == '@' ? dir.path(c.command[i].substr(1)) : c.command[i]);
    }
    args.push_back(dir.path(c.input));
    const Umask mask(c.mask);
    const CliRun run = dir.run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(modeOf(dir.path(c.output)), c.expected) << std::oct << modeOf(dir.path(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewOutputMode,
    testing::Values(
        ModeCase{"EncryptPrivate",
                 {"encrypt", "--format", "kry"},
                 "dopis.txt",
                 0600,
                 022,
                 "dopis.txt.kry",
                 0600},
        ModeCase{"EncryptGroup",
                 {"encrypt", "--format", "kry"},
                 "dopis.txt",
                 0640,
                 022,
                 "dopis.txt.kry",
                 0640},
        ModeCase{"EncryptUmaskCuts",
                 {"encrypt", "--format", "kry"},
                 "dopis.txt",
                 0644,
                 077,
                 "dopis.txt.kry",
                 0600},
        ModeCase{"EncryptKeepsExecute",
                 {"encrypt", "--format", "kry"},
                 "dopis.txt",
                 0750,
                 022,
                 "dopis.txt.kry",
                 0750},
        ModeCase{"EncryptAge",
                 {"encrypt", "--format", "age", "--work-factor", "10"},
                 "dopis.txt",
                 0600,
                 022,
                 "dopis.txt.age",
                 0600},
        ModeCase{"DecryptKry", {"decrypt"}, "dopis.txt.kry", 0600, 022, "dopis.txt.dec", 0600},
        ModeCase{"DecryptAge", {"decrypt"}, "dopis.txt.age", 0640, 022, "dopis.txt.dec", 0640},
        ModeCase{"Upgrade", {"upgrade"}, "dopis.txt.kry", 0600, 022, "dopis.txt.age", 0600},
        ModeCase{"OutputOption",
                 {"encrypt", "--format", "kry", "-o", "@jinam.kry"},
                 "dopis.txt",
                 0600,
                 022,
                 "jinam.kry",
                 0600},
        ModeCase{"DecryptOutputOption",
                 {"decrypt", "-o", "@zpet.txt"},
                 "dopis.txt.kry",
                 0604,
                 002,
                 "zpet.txt",
                 0604}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplacedCase {
    const char* name;
    mode_t inputMode;
    mode_t outputMode; // of the older output
    mode_t mask;
    mode_t expected;
};

class ReplacedOutputMode : public testing::TestWithParam<ReplacedCase> {};

// An older output keeps its mode where that is no wider than the input's;
// a wider one would show the new text to more than the input did.
TEST_P(ReplacedOutputMode, IsItsOwnOnlyWhereNoWider) {
    const ReplacedCase& c = GetParam();
    ScratchFolder dir;
    dir.write("dopis.txt", "Dopis\r\n");
    dir.write("dopis.txt.kry", "older");
    ASSERT_EQ(chmod(dir.path("dopis.txt").c_str(), c.inputMode), 0);
    ASSERT_EQ(chmod(dir.path("dopis.txt.kry").c_str(), c.outputMode), 0);
    const Umask mask(c.mask);
    const CliRun run = dir.run(
        {"encrypt", "--format", "kry", "--password-file", "-", dir.path("dopis.txt")}, "x\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.read("dopis.txt.kry").size(), 32u);
    EXPECT_EQ(modeOf(dir.path("dopis.txt.kry")), c.expected)
        << std::oct << modeOf(dir.path("dopis.txt.kry"));
}

INSTANTIATE_TEST_SUITE_P(Table, ReplacedOutputMode,
                         testing::Values(ReplacedCase{"NarrowerKept", 0644, 0600, 022, 0600},
                                         ReplacedCase{"EqualKeptDespiteUmask", 0640, 0640, 077,
                                                      0640},
                                         ReplacedCase{"WiderTakesTheInputs", 0600, 0664, 022, 0600},
                                         ReplacedCase{"ExecuteIsWider", 0644, 0755, 022, 0644},
                                         ReplacedCase{"WiderLessTheUmask", 0666, 0777, 027, 0640}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
