// No copy of the password outlives its use. Each run of zuno-cli is held
// as it exits (ptrace's exit event: where a core dump would be taken, the
// memory still whole) and all of its memory is searched for the password,
// in UTF-8 and in the Windows-1250 bytes that make the .kry key.
#include "cli_runner.h"

#include "support/argv.h"
#include "support/process_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kPassword = "Zn4cka-hesla-kůň-7Qx9-pro-hledani-v-pameti-42";
const std::string kPasswordCp1250 = "Zn4cka-hesla-k\xF9\xF2-7Qx9-pro-hledani-v-pameti-42";
// A freed block's first 16 bytes hold the allocator's own pointers, so a
// copy that was freed without being wiped shows by its tail.
const size_t kAllocatorHead = 16;

struct Scanned {
    int exitCode = -1;
    size_t copies = 0; // of either form, in every readable mapping
    bool held = false; // the exit was caught with the memory whole
};

size_t countIn(std::string_view memory, const std::string& needle) {
    size_t count = 0;
    for (size_t at = memory.find(needle); at != std::string::npos;
         at = memory.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

size_t copiesIn(pid_t pid) {
    size_t copies = 0;
    for (const std::string* form : {&kPassword, &kPasswordCp1250}) {
        const std::string needle = form->substr(kAllocatorHead);
        support::forEachMemoryPiece(std::to_string(pid), needle.size() - 1,
                                    [&](const char* data, size_t size) {
                                        copies += countIn(std::string_view(data, size), needle);
                                    });
    }
    return copies;
}

// The answers typed at the prompts of a run on a pseudo-terminal, each
// once its prompt has shown.
struct Typist {
    int master = -1;
    std::vector<std::pair<std::string, std::string>> dialogue;
    std::string screen;
    size_t answered = 0;

    void poll() {
        char buffer[256];
        for (ssize_t n = 0; master >= 0 && (n = read(master, buffer, sizeof buffer)) > 0;) {
            screen.append(buffer, size_t(n));
        }
        if (answered < dialogue.size() &&
            screen.find(dialogue[answered].first) != std::string::npos) {
            const std::string line = dialogue[answered].second + "\n";
            (void)!write(master, line.data(), line.size());
            screen.clear();
            ++answered;
        }
    }
};

// zuno-cli with args, traced so that its exit stops it for the search;
// with a dialogue, on a pseudo-terminal where its answers are typed.
// Under AddressSanitizer the run's own leak check stops it through ptrace
// at its exit, which a tracer already holding it prevents, and the
// sanitizer's stacks and quarantine are memory of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif

Scanned runAndSearch(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& dialogue = {}) {
    const Argv argv(ZUNO_CLI_BINARY, args);
    Typist typist;
    typist.dialogue = dialogue;
    const pid_t child =
        dialogue.empty() ? fork() : forkpty(&typist.master, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (dialogue.empty()) {
            dup2(null, STDERR_FILENO);
            setsid();
        }
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv.program(), argv.data());
        _exit(127);
    }
    Scanned scanned;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return scanned;
    }
    if (typist.master >= 0) {
        fcntl(typist.master, F_SETFL, fcntl(typist.master, F_GETFL) | O_NONBLOCK);
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    for (;;) {
        typist.poll();
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == 0) {
            usleep(1000);
            continue;
        }
        if (got != child || WIFEXITED(status) || WIFSIGNALED(status)) {
            scanned.exitCode = got == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        int deliver = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            scanned.copies = copiesIn(child);
            scanned.held = true;
            deliver = 0;
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(intptr_t(deliver)));
    }
    if (typist.master >= 0) {
        close(typist.master);
    }
    return scanned;
}

struct RunCase {
    const char* name;
    std::vector<std::string> command; // "@x" is x in the scratch folder
};

class PasswordInMemory : public testing::TestWithParam<RunCase> {};

TEST_P(PasswordInMemory, IsGoneWhenTheRunEnds) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "the sanitizer's leak check traces the run itself";
    }
    ScratchFolder dir;
    dir.write("heslo", kPassword + "\n");
    dir.write("dopis.txt", "Tajný dopis\r\n");
    const std::vector<std::string> password = {"--password-file", dir.path("heslo")};
    ASSERT_EQ(
        dir.run({"encrypt", "--format", "kry", password[0], password[1], dir.path("dopis.txt")})
            .exitCode,
        0);
    ASSERT_EQ(dir.run({"encrypt", "--format", "age", "--work-factor", "10", "-o",
                       dir.path("dopis.age"), password[0], password[1], dir.path("dopis.txt")})
                  .exitCode,
              0);
    std::vector<std::string> args;
    for (const std::string& word : GetParam().command) {
        args.push_back(word[0] == '@' ? dir.path(word.substr(1)) : word);
    }
    args.insert(args.begin() + 1, password.begin(), password.end());

    const Scanned scanned = runAndSearch(args);
    ASSERT_TRUE(scanned.held) << "the exit was not caught";
    EXPECT_EQ(scanned.exitCode, 0);
    EXPECT_EQ(scanned.copies, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PasswordInMemory,
    testing::Values(RunCase{"EncryptKry",
                            {"encrypt", "--format", "kry", "-o", "@nove.kry", "@dopis.txt"}},
                    RunCase{"EncryptAge",
                            {"encrypt", "--format", "age", "--work-factor", "10", "-o", "@nove.age",
                             "@dopis.txt"}},
                    RunCase{"DecryptKry", {"decrypt", "-o", "@zpet.txt", "@dopis.txt.kry"}},
                    RunCase{"DecryptAge", {"decrypt", "-o", "@zpet.bin", "@dopis.age"}},
                    RunCase{"Upgrade", {"upgrade", "-o", "@dopis2.age", "@dopis.txt.kry"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A protected ssh key's passphrase, read from --password-file once a
// stanza is for the key, and the bytes bcrypt_pbkdf made of it.
TEST(PasswordInMemory, SshKeyPassphraseIsGoneWhenTheRunEnds) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "the sanitizer's leak check traces the run itself";
    }
    ScratchFolder dir;
    dir.write("heslo", kPassword + "\n");
    dir.write("dopis.txt", "Tajný dopis\r\n");
    dir.write("gen.sh", "ssh-keygen -q -t ed25519 -a 2 -N '" + kPassword + "' -f " +
                            dir.path("klic") + " && age -R " + dir.path("klic.pub") + " -o " +
                            dir.path("dopis.age") + " " + dir.path("dopis.txt"));
    ASSERT_TRUE(commandWorks("sh " + dir.path("gen.sh")));
    const Scanned scanned =
        runAndSearch({"decrypt", "-i", dir.path("klic"), "--password-file", dir.path("heslo"), "-o",
                      dir.path("zpet.txt"), dir.path("dopis.age")});
    ASSERT_TRUE(scanned.held) << "the exit was not caught";
    EXPECT_EQ(scanned.exitCode, 0);
    EXPECT_EQ(scanned.copies, 0u);
}

// Typed twice at the terminal, for encryption, and once for decryption.
TEST(PasswordInMemory, TypedIsGoneWhenTheRunEnds) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "the sanitizer's leak check traces the run itself";
    }
    ScratchFolder dir;
    dir.write("dopis.txt", "Tajný dopis\r\n");
    const Scanned encrypt =
        runAndSearch({"encrypt", "--format", "kry", dir.path("dopis.txt")},
                     {{"Heslo: ", kPassword}, {"Potvrzení hesla: ", kPassword}});
    ASSERT_TRUE(encrypt.held) << "the exit was not caught";
    EXPECT_EQ(encrypt.exitCode, 0);
    EXPECT_EQ(encrypt.copies, 0u);
    const Scanned decrypt =
        runAndSearch({"decrypt", "-o", dir.path("zpet.txt"), dir.path("dopis.txt.kry")},
                     {{"Heslo: ", kPassword}});
    ASSERT_TRUE(decrypt.held);
    EXPECT_EQ(decrypt.exitCode, 0);
    EXPECT_EQ(decrypt.copies, 0u);
}

// The search itself finds a copy that is there: the password given as a
// file's name stays in the run's arguments.
TEST(PasswordInMemorySearch, FindsACopyThatIsThere) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "the sanitizer's leak check traces the run itself";
    }
    ScratchFolder dir;
    dir.write("heslo", "x\n");
    const Scanned scanned =
        runAndSearch({"decrypt", "--password-file", dir.path("heslo"), dir.path(kPassword)});
    ASSERT_TRUE(scanned.held);
    EXPECT_EQ(scanned.exitCode, 1);
    EXPECT_GE(scanned.copies, 1u);
}

} // namespace
