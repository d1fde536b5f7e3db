// The password typed at a terminal: zuno-cli runs on a pseudo-terminal,
// answers its prompts, and must neither echo the password nor accept a
// confirmation that differs.
#include "cli_runner.h"
#include "terminal_runner.h"

#include "crypto/md5.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// The .kry header for a password given as UTF-8 that is ASCII.
std::string headerOf(const std::string& ascii) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(ascii.data()), static_cast<int32_t>(ascii.size()), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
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
    const TerminalRun run =
        runOnTerminal(ZUNO_CLI_BINARY, {"encrypt", "--format", "kry", dir.path("t.txt")},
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
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", "--password-file", "-", dir.path("t.txt")},
                      "kůň123\n")
                  .exitCode,
              0);
    const TerminalRun run =
        runOnTerminal(ZUNO_CLI_BINARY, {"decrypt", dir.path("t.txt.kry")}, {{"Heslo: ", "kůň123"}});
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_EQ(run.screen.find("Potvrzení"), std::string::npos);
    EXPECT_EQ(dir.read("t.txt.dec"), "tajne\r\n" + std::string(10, ' '));
}

// The prompt reads the terminal, not standard input: a file name piped to
// xargs, and a file piped in as the data, still let the password be typed.
TEST(CliTerminalPrompt, ReadsTheTerminalWhateverStandardInputIs) {
    ScratchFolder dir;
    dir.write("t.txt", "tajne\r\n");
    const std::string binary = ZUNO_CLI_BINARY;
    const TerminalRun viaXargs = runOnTerminal(
        "sh",
        {"-c", "echo '" + dir.path("t.txt") + "' | xargs '" + binary + "' encrypt --format kry"},
        {{"Heslo: ", "abc"}, {"Potvrzení hesla: ", "abc"}});
    EXPECT_EQ(viaXargs.exitCode, 0) << viaXargs.screen;
    EXPECT_TRUE(dir.read("t.txt.kry").substr(0, 16) == headerOf("abc"));

    const TerminalRun viaPipe =
        runOnTerminal("sh",
                      {"-c", "cat '" + dir.path("t.txt") + "' | '" + binary +
                                 "' encrypt --format kry - > '" + dir.path("roura.kry") + "'"},
                      {{"Heslo: ", "xyz"}, {"Potvrzení hesla: ", "xyz"}});
    EXPECT_EQ(viaPipe.exitCode, 0) << viaPipe.screen;
    EXPECT_TRUE(dir.read("roura.kry").substr(0, 16) == headerOf("xyz"));
    EXPECT_EQ(dir.read("roura.kry").size(), 32u);
    EXPECT_EQ(viaPipe.screen.find("xyz"), std::string::npos) << "echoed: " << viaPipe.screen;
}

TEST(CliTerminalPrompt, EmptyPasswordIsRefusedBeforeItsConfirmation) {
    ScratchFolder dir;
    dir.write("t.txt", "tajne");
    const TerminalRun run = runOnTerminal(
        ZUNO_CLI_BINARY, {"encrypt", "--format", "kry", dir.path("t.txt")}, {{"Heslo: ", ""}});
    EXPECT_EQ(run.exitCode, 64) << run.screen;
    EXPECT_NE(run.screen.find("Prázdné heslo nelze použít k šifrování!"), std::string::npos)
        << run.screen;
    EXPECT_EQ(run.screen.find("Potvrzení"), std::string::npos) << run.screen;
    EXPECT_FALSE(dir.exists("t.txt.kry"));
}

struct LineCase {
    const char* name;
    std::string typed; // the keys, Enter after them
    std::string key;   // the bytes the key is made of; "" for a refused line
};

class TypedLine : public testing::TestWithParam<LineCase> {};

// The terminal's own line holds 4,095 bytes and drops the rest, so the line
// is read key by key: the longest password the age tool can type back goes
// through whole, a longer one is refused, and Backspace, Ctrl+U and Ctrl+W
// still edit it.
TEST_P(TypedLine, IsTakenWholeOrRefused) {
    const LineCase& c = GetParam();
    ScratchFolder dir;
    dir.write("t.txt", "tajne");
    // A refused line is not asked for again.
    std::vector<std::pair<std::string, std::string>> dialogue = {{"Heslo: ", c.typed}};
    if (!c.key.empty()) {
        dialogue.emplace_back("Potvrzení hesla: ", c.typed);
    }
    const TerminalRun run =
        runOnTerminal(ZUNO_CLI_BINARY, {"encrypt", "--format", "kry", dir.path("t.txt")}, dialogue);
    if (c.key.empty()) {
        EXPECT_EQ(run.exitCode, 64) << run.screen.substr(0, 200);
        EXPECT_NE(run.screen.find("Heslo je delší než 4095 bajtů!"), std::string::npos);
        EXPECT_FALSE(dir.exists("t.txt.kry"));
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.screen.substr(0, 200);
    EXPECT_TRUE(dir.read("t.txt.kry").substr(0, 16) == headerOf(c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedLine,
    testing::Values(LineCase{"FillsTheTerminalsLine", std::string(4095, 'a'),
                             std::string(4095, 'a')},
                    LineCase{"OneTooLong", std::string(4096, 'a'), ""},
                    LineCase{"PastAFilesLimit", std::string(4097, 'a'), ""},
                    LineCase{"FarPastTheTerminalsLine", std::string(6000, 'a'), ""},
                    LineCase{"BackspaceTakesAWholeLetter", "kůň\x7fn", "k\xF9n"},
                    LineCase{"CtrlUStartsAgain", "xyz\x15heslo", "heslo"},
                    LineCase{"CtrlWTakesAWord", "dve slova\x17hesla", "dve hesla"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C at the prompt ends the program by SIGINT, with echo back on.
TEST(CliTerminalPrompt, InterruptGivesTheEchoBack) {
    ScratchFolder dir;
    dir.write("t.txt", "tajne");
    const TerminalRun run =
        runOnTerminal(ZUNO_CLI_BINARY, {"encrypt", "--format", "kry", dir.path("t.txt")},
                      {{"Heslo: ", "ab\x03"}});
    EXPECT_EQ(run.signal, SIGINT) << run.screen;
    EXPECT_TRUE(run.echoAfter);
    EXPECT_FALSE(dir.exists("t.txt.kry"));
    EXPECT_EQ(dir.count(), 1u);
}

// With standard error a terminal, a large run draws its progress line in
// place and clears it at the end; a small one draws nothing.
TEST(CliTerminalProgress, LargeRunDrawsAndClearsItsLine) {
    ScratchFolder dir;
    dir.write("velky.txt", std::string((65 << 20) + 1, 'a'));
    dir.write("maly.txt", "a");
    dir.write("heslo", "kůň123\n");

    const TerminalRun large = runOnTerminal(
        ZUNO_CLI_BINARY,
        {"encrypt", "--format", "kry", "--password-file", dir.path("heslo"), dir.path("velky.txt")},
        {});
    EXPECT_EQ(large.exitCode, 0) << large.screen;
    EXPECT_EQ(large.screen.rfind('\r', 0), 0u) << large.screen;
    EXPECT_NE(large.screen.find(" %  "), std::string::npos) << large.screen;
    EXPECT_NE(large.screen.find(" MB/s"), std::string::npos) << large.screen;
    EXPECT_TRUE(large.screen.ends_with("\r\x1b[K")) << large.screen;

    const TerminalRun small = runOnTerminal(
        ZUNO_CLI_BINARY,
        {"encrypt", "--format", "kry", "--password-file", dir.path("heslo"), dir.path("maly.txt")},
        {});
    EXPECT_EQ(small.exitCode, 0) << small.screen;
    EXPECT_EQ(small.screen, "");
}

// -q, and a terminal that cannot redraw a line, draw no progress; errors
// still show.
TEST(CliTerminalProgress, QuietOrDumbTerminalDrawsNothing) {
    ScratchFolder dir;
    dir.write("velky.txt", std::string((65 << 20) + 1, 'a'));
    dir.write("heslo", "kůň123\n");
    const std::string binary = ZUNO_CLI_BINARY;
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"TERM=xterm", {"-q"}}, {"TERM=xterm", {"--quiet"}}, {"TERM=dumb", {}}};
    for (const auto& [term, options] : cases) {
        std::vector<std::string> args = {term, binary, "encrypt", "--format", "kry"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--password-file", dir.path("heslo"), dir.path("velky.txt")});
        const TerminalRun run = runOnTerminal("env", args, {});
        EXPECT_EQ(run.exitCode, 0) << run.screen;
        EXPECT_EQ(run.screen, "") << term;
    }
    const TerminalRun failing =
        runOnTerminal(binary,
                      {"encrypt", "--format", "kry", "-q", "--password-file", dir.path("heslo"),
                       dir.path("chybi")},
                      {});
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_NE(failing.screen.find("Soubor nelze otevřít! (soubor neexistuje)"), std::string::npos)
        << failing.screen;
}

// Ciphertext in binary is refused before anything is asked or written;
// text, armored or decrypted, still goes to the terminal.
TEST(CliTerminalOutput, BinaryCiphertextIsNotPouredOntoIt) {
    ScratchFolder dir;
    dir.write("t.txt", "tajne\r\n");
    dir.write("heslo", "kůň123\n");
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", "--password-file", dir.path("heslo"),
                       dir.path("t.txt")})
                  .exitCode,
              0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* shown;
    };
    const std::string kRefused = "Zašifrovaný soubor nelze vypsat na terminál!";
    const std::vector<Case> cases = {
        {{"encrypt", "--format", "kry", "-o", "-"}, 64, kRefused.c_str()},
        {{"encrypt", "--format", "age", "-o", "-"}, 64, kRefused.c_str()},
        {{"encrypt", "--format", "age", "--armor", "-o", "-"}, 0, "-----BEGIN AGE ENCRYPTED FILE"},
        {{"decrypt", "-o", "-"}, 0, "tajne"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        const bool decrypts = args[0] == "decrypt";
        args.insert(args.end(), {"--password-file", dir.path("heslo"),
                                 dir.path(decrypts ? "t.txt.kry" : "t.txt")});
        const TerminalRun run = runOnTerminal(ZUNO_CLI_BINARY, args, {});
        EXPECT_EQ(run.exitCode, c.exitCode) << args[0] << run.screen;
        EXPECT_NE(run.screen.find(c.shown), std::string::npos) << run.screen;
    }
    EXPECT_EQ(dir.count(), 3u); // t.txt, heslo, t.txt.kry
}

} // namespace
