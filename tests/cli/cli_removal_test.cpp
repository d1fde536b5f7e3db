// upgrade --remove in the test's own process, so that the engine's removal
// gate can change the .kry's name or folder between the read-back and the
// removal: what another put there survives, the .kry read stays, and the
// run says so and ends with 1.
#include "cli/commands.h"
#include "files/read_gate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a comparison with known content also shows that the
// file is there.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

struct SwapCase {
    const char* name;
    void (*swap)(const fs::path& dir); // between the read-back and the removal
    int exitCode;
    const char* kryIsAt; // where the .kry read stays; none when removed
};

class RemoveAfterUpgrade : public ::testing::TestWithParam<SwapCase> {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable, null-terminated buffer:
        // data() of a non-const string.
        std::string pattern = (fs::temp_directory_path() / "zuno-removal-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "other");
        writeFile(dir / "in/m", "Tajný text\r\n");
        // Has the same name as the .kry to be upgraded, so that once a case swaps the folder,
        // in/m.kry leads to this file.
        writeFile(dir / "other/m.kry", "foreign");
        secret.agePassphrase = agePassphraseOf("heslo");
        options.age.workFactor = 10;
        options.quiet = true;
        options.format = WrittenFormat::Kry; // the file that upgrade moves
        // Leaves in/m.kry as the input of the later upgrade. Its bytes are kept in kry, so a test
        // can recognise that file under another name.
        ASSERT_EQ(runCommand(Command::Encrypt, options, secret, {dir / "in/m"}), 0);
        fs::remove(dir / "in/m");
        kry = readFile(dir / "in/m.kry");
    }
    void TearDown() override {
        // The gate's lambda holds this, so it is cleared before the fixture is destroyed.
        setRemovalGate({});
        fs::remove_all(dir);
    }

    fs::path dir;
    Secret secret;
    RunOptions options;
    std::string kry;
};

TEST_P(RemoveAfterUpgrade, RemovesOnlyTheKryThatWasRead) {
    setRemovalGate([this] { GetParam().swap(dir); });
    options.remove = true;
    // The engine runs in this process, so its messages are caught from the test's own stderr.
    testing::internal::CaptureStderr();
    const int exitCode = runCommand(Command::Upgrade, options, secret, {dir / "in/m.kry"});
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, GetParam().exitCode) << err;
    // With the folder swapped, a removal by path alone would delete this file, since in/m.kry then
    // resolves to other/m.kry.
    EXPECT_EQ(readFile(dir / "other/m.kry"), "foreign");
    if (GetParam().kryIsAt != nullptr) {
        EXPECT_EQ(readFile(dir / GetParam().kryIsAt), kry);
        EXPECT_NE(err.find("Soubor .kry nelze odstranit, zůstává! (jméno už nevede k přečtenému "
                           "souboru)"),
                  std::string::npos)
            << err;
    } else {
        // options.quiet is set, so a run that removed the .kry prints nothing.
        EXPECT_EQ(err, "");
        EXPECT_FALSE(fs::exists(dir / "in/m.kry"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoveAfterUpgrade,
    ::testing::Values(SwapCase{"Unchanged", [](const fs::path&) {}, 0, nullptr},
                      SwapCase{"FolderSwappedForALink",
                               [](const fs::path& dir) {
                                   fs::rename(dir / "in", dir / "in.moved");
                                   fs::create_directory_symlink(dir / "other", dir / "in");
                               },
                               1, "in.moved/m.kry"},
                      SwapCase{"NameSwappedForALink",
                               [](const fs::path& dir) {
                                   // The folder stays and the last name becomes a link, while
                                   // m.moved keeps the file that was read. Removing in/m.kry by
                                   // name would take away the link and leave that file, so the run
                                   // must end with 1 and say so.
                                   fs::rename(dir / "in/m.kry", dir / "in/m.moved");
                                   fs::create_symlink(dir / "other/m.kry", dir / "in/m.kry");
                               },
                               1, "in/m.moved"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
