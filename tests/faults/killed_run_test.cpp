// A run killed with SIGKILL in the middle of a large file: nothing can
// clean up then, so the older output must still be whole, and what stays
// behind must be a file that tells by its name what it is. The input comes
// through a FIFO that stays open, so the run is surely still going.
#include "engine_runs.h"
#include "fifo_feeder.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

// More than the temporary file must grow to before the kill.
constexpr size_t kFedSize = 12 << 20;

class KilledRun : public testing::TestWithParam<EngineRun> {};

TEST_P(KilledRun, KeepsTheOlderOutputAndLeavesANamedTemporaryFile) {
    ScratchDir scratch;
    const std::string input = scratch / GetParam().inputName;
    const std::string output = GetParam().outputFor(input);
    writeFile(output, kOlderOutput);
    const ByteString bytes = GetParam().inputFor(sampleText(kFedSize));
    FifoFeeder feeder(input);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(GetParam().run(input));
    }
    EXPECT_TRUE(feeder.connect());
    EXPECT_TRUE(feeder.feed(bytes));
    std::string temporary;
    const bool growing = waitFor([&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(scratch.path(), error)) {
            if (isTemporary(entry.path().filename().string()) &&
                entry.file_size(error) > (8u << 20)) {
                temporary = entry.path().filename().string();
                return true;
            }
        }
        return false;
    });
    kill(child, SIGKILL);
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    feeder.close();
    ASSERT_TRUE(growing) << "the temporary file never grew";
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the run ended before it could be killed";

    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    const std::string target = fs::path(output).filename();
    EXPECT_EQ(temporary.rfind(target + ".zuno-tmp-", 0), 0u) << temporary;
    EXPECT_EQ(entries(scratch.path()),
              (std::set<std::string>{GetParam().inputName, target, temporary}));
}

INSTANTIATE_TEST_SUITE_P(Runs, KilledRun, testing::Values(kEncryptRun, kDecryptRun), runName);

} // namespace
} // namespace faults
