// The password typed at a terminal: zuno-cli runs on a pseudo-terminal,
// answers its prompts, and must neither echo the password nor accept a
// confirmation that differs.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TerminalRun {
    int exitCode = -1;
    std::string screen; // everything the terminal showed
};

// Reads from the terminal until want has appeared; false when it ended first.
bool readUntil(int master, std::string& screen, const std::string& want) {
    char buffer[256];
    while (screen.find(want) == std::string::npos) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Starts zuno-cli with args on a new terminal and types each answer once
// its prompt has shown.
TerminalRun runOnTerminal(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& dialogue) {
    std::vector<char*> argv;
    std::string binary = ZUNO_CLI_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (auto& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    TerminalRun run;
    if (child < 0) {
        return run;
    }
    for (const auto& [prompt, answer] : dialogue) {
        if (!readUntil(master, run.screen, prompt)) {
            break;
        }
        const std::string line = answer + "\n";
        if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            break;
        }
    }
    readUntil(master, run.screen, "\x01never"); // drain to the end
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
    const TerminalRun run = runOnTerminal({"encrypt", dir.path("t.txt")},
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
        runOnTerminal({"decrypt", dir.path("t.txt.kry")}, {{"Heslo: ", "kůň123"}});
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
        runOnTerminal({"encrypt", "--password-file", dir.path("heslo"), dir.path("velky.txt")}, {});
    EXPECT_EQ(large.exitCode, 0) << large.screen;
    EXPECT_EQ(large.screen.rfind('\r', 0), 0u) << large.screen;
    EXPECT_NE(large.screen.find(" %  "), std::string::npos) << large.screen;
    EXPECT_NE(large.screen.find(" MB/s"), std::string::npos) << large.screen;
    EXPECT_TRUE(large.screen.ends_with("\r\x1b[K")) << large.screen;

    const TerminalRun small =
        runOnTerminal({"encrypt", "--password-file", dir.path("heslo"), dir.path("maly.txt")}, {});
    EXPECT_EQ(small.exitCode, 0) << small.screen;
    EXPECT_EQ(small.screen, "");
}

} // namespace
