// A run that meets the file-size limit (RLIMIT_FSIZE, with SIGXFSZ
// ignored so that the write fails instead of killing the process) reports
// the failed write, keeps the older output and leaves no temporary file.
#include "engine_runs.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

// Runs in a child so that the limit binds nobody else; the exit code is
// the status.
int statusUnderSizeLimit(const EngineRun& run, const std::string& input, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
            _exit(100);
        }
        _exit(run.run(input));
    }
    int wstatus = 0;
    if (child < 0 || waitpid(child, &wstatus, 0) != child || !WIFEXITED(wstatus)) {
        return -1;
    }
    return WEXITSTATUS(wstatus);
}

class FileSizeLimit : public testing::TestWithParam<EngineRun> {};

TEST_P(FileSizeLimit, ReportsTheFailedWriteAndKeepsTheOlderOutput) {
    ScratchDir scratch;
    const std::string input = scratch / GetParam().inputName;
    const std::string output = GetParam().outputFor(input);
    writeFile(input, GetParam().inputFor(sampleText(1 << 20)));
    writeFile(output, kOlderOutput);

    EXPECT_EQ(statusUnderSizeLimit(GetParam(), input, 64 * 1024), GetParam().writeFailed);

    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    EXPECT_EQ(entries(scratch.path()),
              (std::set<std::string>{fs::path(input).filename(), fs::path(output).filename()}));
}

TEST_P(FileSizeLimit, AnOutputOfExactlyTheLimitGoesThrough) {
    ScratchDir scratch;
    const std::string input = scratch / GetParam().inputName;
    const std::string output = GetParam().outputFor(input);
    const ByteString bytes = GetParam().inputFor(sampleText(10000));
    writeFile(input, bytes);
    const ByteString expected = GetParam().expectedFor(bytes);

    EXPECT_EQ(statusUnderSizeLimit(GetParam(), input, expected.size()), 0);

    EXPECT_TRUE(fileHolds(output, expected));
}

INSTANTIATE_TEST_SUITE_P(Runs, FileSizeLimit, testing::Values(kEncryptRun, kDecryptRun), runName);

} // namespace
} // namespace faults
