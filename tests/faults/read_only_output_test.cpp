// An output that cannot be written: a read-only file, a folder of that
// name, a read-only file system. The run says it cannot open, and the
// thing of the output's name is left exactly as it was.
#include "engine_runs.h"

#include <sys/stat.h>

namespace faults {
namespace {

// Each test puts an input and an older output in place, takes away the means to write, runs the
// engine, and then checks the status, the older content and the number of entries. The fixture's
// scratch folder is new for each test and parameter, so the counts start from empty.
class ReadOnlyOutput : public testing::TestWithParam<EngineRun> {
  protected:
    ScratchDir scratch;

    std::string makeInput(const fs::path& dir) {
        const std::string input = (dir / GetParam().inputName).string();
        writeFile(input, GetParam().inputFor(sampleText(5000)));
        return input;
    }
};

TEST_P(ReadOnlyOutput, ReadOnlyFileIsKept) {
    const std::string input = makeInput(scratch.path());
    const std::string output = GetParam().outputFor(input);
    writeFile(output, kOlderOutput);
    // Must follow writeFile, which needs the write bit. The folder stays writable, so a rename
    // over the output would still succeed; the run has to refuse because of the file's own mode.
    fs::permissions(output, fs::perms::owner_read | fs::perms::group_read);

    EXPECT_EQ(GetParam().run(input), GetParam().cannotOpen);

    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    EXPECT_EQ(fs::status(output).permissions(), fs::perms::owner_read | fs::perms::group_read);
    // Input and output; a leftover temporary file would make three.
    EXPECT_EQ(entries(scratch.path()).size(), 2u);
}

TEST_P(ReadOnlyOutput, FolderOfTheOutputsNameIsKept) {
    const std::string input = makeInput(scratch.path());
    const std::string output = GetParam().outputFor(input);
    fs::create_directory(output);
    // A folder with something in it shows that its contents survive too, not just its name.
    writeFile(fs::path(output) / "inside", kOlderOutput);

    EXPECT_EQ(GetParam().run(input), GetParam().cannotOpen);

    EXPECT_TRUE(fileHolds(fs::path(output) / "inside", kOlderOutput));
    EXPECT_EQ(entries(output), std::set<std::string>{"inside"});
    EXPECT_EQ(entries(scratch.path()).size(), 2u);
}

TEST_P(ReadOnlyOutput, ReadOnlyFileSystemIsKept) {
    // Declared after the fixture's scratch member, so it is destroyed before the folder it sits
    // in.
    Tmpfs disk(scratch.path() / "disk", "size=1m");
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    const std::string input = makeInput(disk.path());
    const std::string output = GetParam().outputFor(input);
    writeFile(output, kOlderOutput);
    // Both files must be written before this point. If the remount failed, the run could write and
    // the checks below would mean nothing.
    ASSERT_TRUE(disk.remountReadOnly()) << strerror(errno);

    EXPECT_EQ(GetParam().run(input), GetParam().cannotOpen);

    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    EXPECT_EQ(entries(disk.path()).size(), 2u);
}

TEST_P(ReadOnlyOutput, FolderWithoutWriteAccessIsKept) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder; the read-only file system case stands in";
    }
    const fs::path dir = scratch.path() / "locked";
    fs::create_directory(dir);
    const std::string input = makeInput(dir);
    const std::string output = GetParam().outputFor(input);
    writeFile(output, kOlderOutput);
    // Read and search access remain, so the input still opens, but no entry can be created,
    // renamed or removed.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_EQ(GetParam().run(input), GetParam().cannotOpen);

    // Removing the folder's entries needs write access again. The check above is an EXPECT, so a
    // failure there still gets here.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(fileHolds(output, kOlderOutput));
    EXPECT_EQ(entries(dir).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReadOnlyOutput, testing::Values(kEncryptRun, kDecryptRun), runName);

} // namespace
} // namespace faults
