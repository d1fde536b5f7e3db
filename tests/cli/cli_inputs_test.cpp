// Every input is tried before a password or a key file is read: a missing
// file is told at once and the password is never asked for it.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct InputsCase {
    const char* name;
    std::vector<std::string> args; // "@name" is the scratch file's full name
    std::string stdinBytes;
    int exitCode;
    std::vector<std::string> err; // "@name: message" lines, in order
    std::vector<std::string> produced = {};
};

class CliInputs : public testing::TestWithParam<InputsCase> {
  protected:
    ScratchFolder dir;

    void SetUp() override {
        dir.write("dopis.txt", "Milý Karle,\r\n");
        const CliRun made =
            dir.run({"encrypt", "--format", "kry", "--password-file", "-", dir.path("dopis.txt")},
                    "heslo\n");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::filesystem::remove(dir.path("dopis.txt"));
        std::filesystem::create_directory(dir.path("slozka"));
    }

    std::string expand(const std::string& text) const {
        return text.starts_with("@") ? dir.path(text.substr(1)) : text;
    }
};

TEST_P(CliInputs, AreToldBeforeAnyPassword) {
    const InputsCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(expand(arg));
    }
    const CliRun run = dir.run(args, c.stdinBytes);
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string expected;
    for (const std::string& line : c.err) {
        const size_t colon = line.find(": ");
        expected += "zuno-cli: " + expand(line.substr(0, colon)) + line.substr(colon) + "\n";
    }
    EXPECT_EQ(run.err, expected);
    for (const std::string& file : c.produced) {
        EXPECT_TRUE(dir.exists(file)) << file;
    }
}

const std::string kMissing = ": Soubor nelze otevřít! (soubor neexistuje)";

INSTANTIATE_TEST_SUITE_P(
    Table, CliInputs,
    testing::Values(
        // Without a terminal the password could not be asked: the file is the cause.
        InputsCase{"DecryptAsksNothingForAMissingFile",
                   {"decrypt", "@chybi.age"},
                   "",
                   1,
                   {"@chybi.age" + kMissing}},
        InputsCase{"EncryptAsksNothingForAFolder",
                   {"encrypt", "--format", "kry", "@slozka"},
                   "",
                   1,
                   {"@slozka: Soubor nelze otevřít! (je to složka)"}},
        // The password file is not read either: it is missing as well.
        InputsCase{"UpgradeReadsNoPasswordFile",
                   {"upgrade", "--password-file", "@chybi-heslo", "@chybi.kry"},
                   "",
                   1,
                   {"@chybi.kry" + kMissing}},
        InputsCase{"DecryptReadsNoIdentityFile",
                   {"decrypt", "-i", "@chybi-klic", "@chybi.age"},
                   "",
                   1,
                   {"@chybi.age" + kMissing}},
        // The files that open still run, with the password asked once.
        InputsCase{"TheOthersStillRun",
                   {"decrypt", "--password-file", "-", "@chybi.kry", "@dopis.txt.kry", "@x.kry"},
                   "heslo\n",
                   1,
                   {"@chybi.kry" + kMissing, "@x.kry" + kMissing},
                   {"dopis.txt.dec"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
