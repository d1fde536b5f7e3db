// The output's folder disappears while a run writes its temporary file:
// removed with everything in it, or renamed. The input comes through a
// FIFO, so the folder goes exactly between the engine's first and last
// read. A run that cannot commit says so and leaves nothing behind.
#include "engine_runs.h"
#include "fifo_feeder.h"

#include <cstdio>
#include <future>

namespace faults {
namespace {

class VanishingFolder : public testing::TestWithParam<EngineRun> {
  protected:
    ScratchDir scratch;
    fs::path folder = scratch.path() / "folder";
    std::string input = (folder / GetParam().inputName).string();
    std::string output = GetParam().outputFor(input);
    ByteString bytes = GetParam().inputFor(sampleText(200 * 1024));

    void SetUp() override { fs::create_directory(folder); }

    // Runs the engine on the FIFO; vanish() is called once the temporary
    // file exists and half the input has gone in.
    int runWhile(const std::function<void()>& vanish) {
        FifoFeeder feeder(input);
        auto run = std::async(std::launch::async, [this] { return int(GetParam().run(input)); });
        const size_t half = bytes.size() / 2;
        EXPECT_TRUE(feeder.connect());
        EXPECT_TRUE(feeder.feed(bytes.substr(0, half)));
        EXPECT_TRUE(waitFor([this] { return hasTemporary(folder); }));
        vanish();
        EXPECT_TRUE(feeder.feed(bytes.substr(half)));
        feeder.close();
        return run.get();
    }
};

TEST_P(VanishingFolder, RemovedFolderEndsInAFailureAndStaysGone) {
    const int status = runWhile([this] { fs::remove_all(folder); });

    EXPECT_TRUE(status == GetParam().cannotOpen || status == GetParam().writeFailed) << status;
    EXPECT_TRUE(entries(scratch.path()).empty()); // nothing made anew at the old place
}

TEST_P(VanishingFolder, RenamedFolderHoldsTheWholeOutputOrNothingNew) {
    writeFile(output, kOlderOutput);
    const fs::path moved = scratch.path() / "moved";
    const int status = runWhile([&] { fs::rename(folder, moved); });

    const std::string name = fs::path(output).filename();
    EXPECT_EQ(entries(scratch.path()), std::set<std::string>{"moved"});
    EXPECT_EQ(entries(moved), (std::set<std::string>{GetParam().inputName, name}));
    if (status == 0) {
        EXPECT_TRUE(fileHolds(moved / name, GetParam().expectedFor(bytes)));
    } else {
        EXPECT_TRUE(status == GetParam().cannotOpen || status == GetParam().writeFailed) << status;
        EXPECT_TRUE(fileHolds(moved / name, kOlderOutput));
    }
}

// Another program puts a folder where the output is to go.
TEST_P(VanishingFolder, FolderInTheOutputsPlaceIsLeftAlone) {
    writeFile(output, kOlderOutput);
    const int status = runWhile([this] {
        fs::remove(output);
        fs::create_directory(output);
        writeFile(fs::path(output) / "inside", kOlderOutput);
    });

    EXPECT_EQ(status, GetParam().writeFailed);
    EXPECT_TRUE(fileHolds(fs::path(output) / "inside", kOlderOutput));
    EXPECT_EQ(entries(folder),
              (std::set<std::string>{GetParam().inputName, fs::path(output).filename()}));
}

INSTANTIATE_TEST_SUITE_P(Runs, VanishingFolder, testing::Values(kEncryptRun, kDecryptRun), runName);

} // namespace
} // namespace faults
