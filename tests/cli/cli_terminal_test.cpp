// The password typed at a terminal: zuno-cli runs on a pseudo-terminal,
// answers its prompts, and must neither echo the password nor accept a
// confirmation that differs.
#include "cli_runner.h"
#include "terminal_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TypedCase {
    const char* name;
    std::string first;
    std::string second;
    int exitCode;
    bool written;
};

class CliTerminal : public testing::TestWithParam<TypedCase> {};

TEST_P(CliTerminal, EncryptAsksTwice) {
    const TypedCase& c = GetParam();
    ScratchFolder dir;
    dir.write("t.txt", "tajne\r\n");
    const TerminalRun run = runOnTerminal(ZUNO_CLI_BINARY, {"encrypt", dir.path("t.txt")},
                                          {{"Heslo: ", c.first}, {"Potvrzení hesla: ", c.second}});

    EXPECT_EQ(run.exitCode, c.exitCode) << run.screen;
    EXPECT_EQ(dir.exists("t.txt.kry"), c.written);
    EXPECT_EQ(run.screen.find(c.first), std::string::npos) << "echoed: " << run.screen;
    const bool refused =
        run.screen.find("Hesla se neshodují! Zadejte je znovu!") != std::string::npos;
    EXPECT_EQ(refused, c.exitCode == 64);
}

INSTANTIATE_TEST_SUITE_P(Table, CliTerminal,
                         testing::Values(TypedCase{"Match", "kůň123", "kůň123", 0, true},
                                         TypedCase{"Mismatch", "kůň123", "kun123", 64, false},
                                         TypedCase{"DifferOnlyInCase", "heslo", "Heslo", 64,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliTerminalDecrypt, AsksOnceAndUsesTheTypedPassword) {
    ScratchFolder dir;
    dir.write("t.txt", "tajne\r\n");
    ASSERT_EQ(dir.run({"encrypt", "--password-file", "-", dir.path("t.txt")}, "kůň123\n").exitCode,
              0);
    const TerminalRun run =
        runOnTerminal(ZUNO_CLI_BINARY, {"decrypt", dir.path("t.txt.kry")}, {{"Heslo: ", "kůň123"}});
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_EQ(run.screen.find("Potvrzení"), std::string::npos);
    EXPECT_EQ(dir.read("t.txt.dec"), "tajne\r\n" + std::string(10, ' '));
}

// With standard error a terminal, a large run draws its progress line in
// place and clears it at the end; a small one draws nothing.
TEST(CliTerminalProgress, LargeRunDrawsAndClearsItsLine) {
    ScratchFolder dir;
    dir.write("velky.txt", std::string((65 << 20) + 1, 'a'));
    dir.write("maly.txt", "a");
    dir.write("heslo", "kůň123\n");

    const TerminalRun large =
        runOnTerminal(ZUNO_CLI_BINARY,
                      {"encrypt", "--password-file", dir.path("heslo"), dir.path("velky.txt")}, {});
    EXPECT_EQ(large.exitCode, 0) << large.screen;
    EXPECT_EQ(large.screen.rfind('\r', 0), 0u) << large.screen;
    EXPECT_NE(large.screen.find(" %  "), std::string::npos) << large.screen;
    EXPECT_NE(large.screen.find(" MB/s"), std::string::npos) << large.screen;
    EXPECT_TRUE(large.screen.ends_with("\r\x1b[K")) << large.screen;

    const TerminalRun small =
        runOnTerminal(ZUNO_CLI_BINARY,
                      {"encrypt", "--password-file", dir.path("heslo"), dir.path("maly.txt")}, {});
    EXPECT_EQ(small.exitCode, 0) << small.screen;
    EXPECT_EQ(small.screen, "");
}

} // namespace
