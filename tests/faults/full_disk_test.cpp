// A run whose output does not fit on its file system: the run reports it,
// the older output stays as it was and no temporary file is left.
#include "engine_runs.h"

#include <fcntl.h>
#include <unistd.h>

namespace faults {
namespace {

class FullDisk : public testing::TestWithParam<EngineRun> {
  protected:
    ScratchDir scratch;
    Tmpfs disk{scratch.path() / "disk", "size=1m,nr_inodes=16"};
    std::string input;
    std::string output;

    void SetUp() override {
        if (!disk.mounted()) {
            GTEST_SKIP() << disk.why();
        }
        input = (disk.path() / GetParam().inputName).string();
        output = GetParam().outputFor(input);
    }
};

TEST_P(FullDisk, ReportsTheFailedWriteAndKeepsTheOlderOutput) {
    // Input and older output fit; the new output on top of them does not.
    writeFile(input, GetParam().inputFor(sampleText(550 * 1024)));
    writeFile(output, ByteString(100 * 1024, 'o'));

    EXPECT_EQ(GetParam().run(input), GetParam().writeFailed);

    EXPECT_TRUE(fileHolds(output, ByteString(100 * 1024, 'o')));
    EXPECT_EQ(entries(disk.path()),
              (std::set<std::string>{fs::path(input).filename(), fs::path(output).filename()}));
}

// Past the size at which the output starts being flushed while it grows.
TEST_P(FullDisk, LargeOutputFailsAfterItsFlushingBegan) {
    Tmpfs big(scratch.path() / "big", "size=22m");
    ASSERT_TRUE(big.mounted()) << big.why();
    const std::string bigInput = (big.path() / GetParam().inputName).string();
    const std::string bigOutput = GetParam().outputFor(bigInput);
    writeFile(bigInput, GetParam().inputFor(sampleText(12 << 20)));
    writeFile(bigOutput, kOlderOutput);

    EXPECT_EQ(GetParam().run(bigInput), GetParam().writeFailed);

    EXPECT_TRUE(fileHolds(bigOutput, kOlderOutput));
    EXPECT_EQ(entries(big.path()).size(), 2u);
}

TEST_P(FullDisk, NoFileLeftForATemporaryFileIsCannotOpen) {
    writeFile(input, GetParam().inputFor(sampleText(1000)));
    writeFile(output, kOlderOutput);
    for (int i = 0;; ++i) {
        const std::string filler = (disk.path() / ("filler-" + std::to_string(i))).string();
        const int fd = ::open(filler.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        ::close(fd);
    }

    EXPECT_EQ(GetParam().run(input), GetParam().cannotOpen);

    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    for (const std::string& name : entries(disk.path())) {
        EXPECT_FALSE(isTemporary(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, FullDisk, testing::Values(kEncryptRun, kDecryptRun), runName);

} // namespace
} // namespace faults
