// zuno-cli ended by SIGINT, SIGTERM or SIGHUP in the middle of a large
// file: its temporary output goes, the older output stays whole, and the
// program ends by that very signal, as a shell expects of it. The input
// comes through a FIFO that stays open, so the run is surely still going
// when the signal comes. A signal ignored from the start (nohup) stays
// ignored, and the run goes through.
#include "engine_runs.h"
#include "fifo_feeder.h"

#include "support/argv.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

// Decryption may hold two batches back while a pipe is slow: enough that
// well over 4 MiB has gone out before the signal.
constexpr size_t kFedSize = 24 << 20;

struct CliKind {
    const char* name;
    std::vector<std::string> options; // after the command, before the input
    const char* inputName;
    const char* outputName;
    bool ageInput; // the input must be an age file of the text
};

const CliKind kKinds[] = {
    {"EncryptKry", {"encrypt", "--format", "kry"}, "dopis.txt", "dopis.txt.kry", false},
    {"DecryptKry", {"decrypt"}, "dopis.kry", "dopis.dec", false},
    {"EncryptAge",
     {"encrypt", "--format", "age", "--work-factor", "10"},
     "dopis.txt",
     "dopis.txt.age",
     false},
    {"DecryptAge", {"decrypt"}, "dopis.age", "dopis.dec", true},
    {"Upgrade", {"upgrade"}, "dopis.kry", "dopis.age", false},
};

std::ostream& operator<<(std::ostream& os, const CliKind& kind) {
    return os << kind.name;
}

// Starts zuno-cli with args, its output streams to /dev/null; with
// ignoreHangUp it starts with SIGHUP ignored, as under nohup.
pid_t startCli(const std::vector<std::string>& args, bool ignoreHangUp = false) {
    const std::string binary = ZUNO_CLI_BINARY;
    const Argv argv(binary, args);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // As a shell starts a job in the foreground, whatever the tests
        // were started with (a background job ignores SIGINT).
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            signal(sig, SIG_DFL);
        }
        if (ignoreHangUp) {
            signal(SIGHUP, SIG_IGN);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

int waitExit(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes to feed for the run: the text, its .kry, or its age file.
ByteString inputBytes(const ScratchDir& scratch, const CliKind& kind, const ByteString& text) {
    if (std::string(kind.inputName).ends_with(".txt")) {
        return text;
    }
    if (!kind.ageInput) {
        return model::encryptFile(kKey, text);
    }
    writeFile(scratch / "plain", text);
    EXPECT_EQ(
        waitExit(startCli({"encrypt", "--format", "age", "--work-factor", "10", "--password-file",
                           scratch / "heslo", "-o", scratch / "plain.age", scratch / "plain"})),
        0);
    const ByteString age = readFile(scratch / "plain.age");
    fs::remove(scratch / "plain");
    fs::remove(scratch / "plain.age");
    return age;
}

// Waits until the run's temporary output has grown past 4 MiB (age
// decryption writes a batch of 4 MiB once it is whole); its name.
std::string growingTemporary(const ScratchDir& scratch) {
    std::string temporary;
    waitFor([&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(scratch.path(), error)) {
            if (isTemporary(entry.path().filename().string()) &&
                entry.file_size(error) > (4u << 20)) {
                temporary = entry.path().filename().string();
                return true;
            }
        }
        return false;
    });
    return temporary;
}

class SignalledRun : public testing::TestWithParam<std::tuple<CliKind, int>> {};

TEST_P(SignalledRun, RemovesItsTemporaryFileAndEndsByTheSignal) {
    const auto& [kind, sig] = GetParam();
    ScratchDir scratch;
    writeFile(scratch / "heslo", "heslo\n");
    const std::string input = scratch / kind.inputName;
    const std::string output = scratch / kind.outputName;
    const ByteString bytes = inputBytes(scratch, kind, sampleText(kFedSize));
    writeFile(output, kOlderOutput);
    FifoFeeder feeder(input);

    std::vector<std::string> args = kind.options;
    args.insert(args.end(), {"--password-file", scratch / "heslo", input});
    const pid_t child = startCli(args);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(feeder.connect());
    EXPECT_TRUE(feeder.feed(bytes.substr(0, bytes.size() - 4096))); // the end stays out
    const std::string temporary = growingTemporary(scratch);
    kill(child, sig);
    // The input stays open: only the signal can end the run. Should it
    // not, the run is let finish rather than waited for forever.
    int wstatus = 0;
    const bool ended = waitFor([&] { return waitpid(child, &wstatus, WNOHANG) == child; });
    feeder.close();
    if (!ended) {
        ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    }
    ASSERT_FALSE(temporary.empty()) << "the temporary file never grew";
    EXPECT_EQ(temporary.rfind(std::string(kind.outputName) + ".zuno-tmp-", 0), 0u) << temporary;

    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "exit " << WEXITSTATUS(wstatus);
    EXPECT_EQ(WTERMSIG(wstatus), sig);
    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    EXPECT_EQ(entries(scratch.path()),
              (std::set<std::string>{kind.inputName, kind.outputName, "heslo"}));
}

INSTANTIATE_TEST_SUITE_P(Runs, SignalledRun,
                         testing::Combine(testing::ValuesIn(kKinds),
                                          testing::Values(SIGINT, SIGTERM, SIGHUP)),
                         [](const auto& info) {
                             const int sig = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (sig == SIGINT    ? "Sigint"
                                     : sig == SIGTERM ? "Sigterm"
                                                      : "Sighup");
                         });

TEST(SignalledRun, AHangUpIgnoredFromTheStartStaysIgnored) {
    ScratchDir scratch;
    writeFile(scratch / "heslo", "heslo\n");
    const std::string input = scratch / "dopis.txt";
    const std::string output = scratch / "dopis.txt.kry";
    const ByteString text = sampleText(kFedSize);
    writeFile(output, kOlderOutput);
    FifoFeeder feeder(input);
    const pid_t child =
        startCli({"encrypt", "--format", "kry", "--password-file", scratch / "heslo", input}, true);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(feeder.connect());
    EXPECT_TRUE(feeder.feed(text.substr(0, text.size() - 4096)));
    EXPECT_FALSE(growingTemporary(scratch).empty());
    kill(child, SIGHUP);
    EXPECT_TRUE(feeder.feed(text.substr(text.size() - 4096)));
    feeder.close();
    EXPECT_EQ(waitExit(child), 0);
    EXPECT_TRUE(fileHolds(output, model::encryptFile(kKey, text)));
    EXPECT_EQ(entries(scratch.path()),
              (std::set<std::string>{"dopis.txt", "dopis.txt.kry", "heslo"}));
}

} // namespace
} // namespace faults
