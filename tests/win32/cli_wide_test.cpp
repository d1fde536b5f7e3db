// zuno-cli.exe started as from cmd: its wildcards expanded as a Windows
// user expects, and (with the engine's wide names) names outside every
// ANSI code page and paths over 260 characters.
#include "wide_run.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Removes a tree by its \\?\ names: std::filesystem stops at 260.
void removeTree(const std::wstring& whole) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((whole + L"\\*").c_str(), &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            removeTree(whole + L"\\" + name);
        } else {
            DeleteFileW((whole + L"\\" + name).c_str());
        }
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    RemoveDirectoryW(whole.c_str());
}

class Folder {
  public:
    Folder() {
        static int made = 0;
        path_ = fs::temp_directory_path() / ("zuno-wide-" + std::to_string(GetCurrentProcessId()) +
                                             "-" + std::to_string(made++));
        removeTree(whole()); // a run before may have left one
        fs::create_directories(path_);
    }
    ~Folder() { removeTree(whole()); }
    const fs::path& path() const { return path_; }
    void write(const fs::path& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

  private:
    // The \\?\ form, in which a path past 260 characters goes too.
    std::wstring whole() const { return L"\\\\?\\" + path_.wstring(); }

    fs::path path_;
};

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct WildcardCase {
    const char* name;
    const char* files; // after encrypt --format kry --password-file heslo
    int exitCode;
    std::vector<std::string> made;   // .kry files, sorted
    std::vector<std::string> failed; // names in the messages, in their order
};

// a.txt, B.TXT, c.txt1, d.doc, folder e.txt, and three files too short for
// decryption, as every case's folder holds them.
const WildcardCase kWildcards[] = {
    {"StarTakesFilesOnlyWhateverTheirCase", "*.txt", 0, {"B.TXT.kry", "a.txt.kry"}, {}},
    {"QuestionMarkIsOneCharacter", "?.doc", 0, {"d.doc.kry"}, {}},
    {"QuotedIsAName", "\"*.txt\"", 1, {}, {"*.txt"}},
    {"NoMatchIsLeftForTheMessage", "*.pdf", 1, {}, {"*.pdf"}},
    {"PatternInAFolderPartIsLeft", "e*\\x.txt", 1, {}, {"e*\\x.txt"}},
    {"FolderOfThePatternIsKept", ".\\?.doc", 0, {"d.doc.kry"}, {}},
};

class Wildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, ExpandAsCmdUsersExpect) {
    const WildcardCase& c = GetParam();
    Folder dir;
    dir.write("heslo", "heslo\n");
    for (const char* name : {"a.txt", "B.TXT", "c.txt1", "d.doc"}) {
        dir.write(name, "text\r\n");
    }
    fs::create_directory(dir.path() / "e.txt");
    const WideRun run =
        runCli(std::string("encrypt --format kry --password-file heslo ") + c.files, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::vector<std::string> made;
    for (const std::string& name : namesIn(dir.path())) {
        if (name.ends_with(".kry")) {
            made.push_back(name);
        }
    }
    EXPECT_EQ(made, c.made);
    size_t at = 0;
    for (const std::string& name : c.failed) {
        at = run.err.find("zuno-cli: " + name + ": Soubor nelze otevřít!", at);
        EXPECT_NE(at, std::string::npos) << name << " in " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Wildcards, testing::ValuesIn(kWildcards),
                         [](const testing::TestParamInfo<WildcardCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Wildcards, GiveTheFilesSortedByNameWithoutRegardToCase) {
    Folder dir;
    dir.write("heslo", "heslo\n");
    for (const char* name : {"z1.kry", "A2.kry", "m3.kry"}) {
        dir.write(name, "short"); // each refused as shorter than a header
    }
    const WideRun run = runCli("decrypt --password-file heslo *.kry", dir.path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const size_t a = run.err.find("A2.kry");
    const size_t m = run.err.find("m3.kry");
    const size_t z = run.err.find("z1.kry");
    ASSERT_NE(z, std::string::npos) << run.err;
    EXPECT_LT(a, m);
    EXPECT_LT(m, z);
}

// Names outside every ANSI code page, and a path past 260 characters, as
// the user types them, through both formats and upgrade; the messages show
// them as they are.
TEST(CliNames, EncryptAndDecryptInAnyScriptAndAtAnyLength) {
    Folder dir;
    dir.write("heslo", "heslo\n");
    const std::string deep = std::string(130, 'd') + "\\" + std::string(130, 'e');
    for (const std::string& folder : {std::string(130, 'd'), deep}) {
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + (dir.path() / widen(folder)).wstring()).c_str(),
                                     nullptr));
    }
    for (const std::string& name : {std::string("Ωμέγα_日本.txt"), deep + "\\dopis.txt"}) {
        SCOPED_TRACE(name);
        const std::wstring full = L"\\\\?\\" + (dir.path() / widen(name)).wstring();
        HANDLE file = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD put = 0;
        WriteFile(file, "Žluťoučký kůň\r\n", 19, &put, nullptr);
        CloseHandle(file);

        const WideRun encrypted =
            runCli("encrypt --format kry --password-file heslo \"" + name + "\"", dir.path());
        ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
        const WideRun decrypted =
            runCli("decrypt --password-file heslo \"" + name + ".kry\"", dir.path());
        ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
        EXPECT_EQ(GetFileAttributesW((full + L".dec").c_str()) != INVALID_FILE_ATTRIBUTES, true);
        // The age path tells the format and upgrade removes the .kry by the
        // same wide names.
        const WideRun upgraded =
            runCli("upgrade --remove --password-file heslo \"" + name + ".kry\"", dir.path());
        ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err;
        EXPECT_EQ(GetFileAttributesW((full + L".kry").c_str()), INVALID_FILE_ATTRIBUTES);
        DeleteFileW((full + L".dec").c_str());
        const WideRun opened =
            runCli("decrypt --password-file heslo \"" + name + ".age\"", dir.path());
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        EXPECT_NE(GetFileAttributesW((full + L".dec").c_str()), INVALID_FILE_ATTRIBUTES);
        const WideRun missing =
            runCli("decrypt --password-file heslo \"" + name + ".x\"", dir.path());
        EXPECT_NE(missing.err.find(name + ".x: Soubor nelze otevřít!"), std::string::npos)
            << missing.err;
    }
    EXPECT_TRUE(fs::exists(dir.path() / widen("Ωμέγα_日本.txt.dec")));
}

} // namespace
