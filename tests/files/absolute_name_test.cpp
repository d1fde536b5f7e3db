// The one rule by which both fronts make a name absolute, from a known
// current folder: dots resolved by the text, no trailing separator but
// the root's.
#include "files/absolute_name.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Compares absoluteName with a table of expected names, one table for Windows and one for the
// other systems, picked at compile time. Each case first moves the process into a fixed folder,
// then puts that folder into the expected name and compares the two as text. No case creates the
// files it names.
struct Named {
    // Ends up in the test's name, so it must be unique in its table and hold only letters and
    // digits.
    const char* name;
    std::string given;
    std::string full; // "F" stands for the current folder
};

class AbsoluteName : public testing::TestWithParam<Named> {};

#ifdef _WIN32
constexpr char kFolder[] = "C:\\zuno-names";
#else
constexpr char kFolder[] = "/tmp";
#endif

// The current folder every case starts from.
void enterFolder() {
#ifdef _WIN32
    // The result is ignored because the folder may be left from an earlier case; entering it is
    // what counts.
    CreateDirectoryA(kFolder, nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(kFolder));
#else
    ASSERT_EQ(chdir(kFolder), 0);
#endif
}

TEST_P(AbsoluteName, IsTheFullNameByItsText) {
    enterFolder();
    const Named& c = GetParam();
    std::string expected = c.full;
    // On POSIX "F/a.txt" becomes "/tmp/a.txt"; rooted and empty expectations pass unchanged.
    if (expected.starts_with("F")) {
        expected.replace(0, 1, kFolder);
    }
    EXPECT_EQ(absoluteName(c.given), expected);
}

#ifdef _WIN32
// A share's root keeps its last separator as a drive's does, while the folder d below it loses its
// own.
INSTANTIATE_TEST_SUITE_P(
    Windows, AbsoluteName,
    testing::Values(Named{"Relative", "a.txt", "F\\a.txt"}, Named{"Folder", "a\\", "F\\a"},
                    Named{"FolderDot", "a\\.", "F\\a"}, Named{"Up", "a\\..", "F"},
                    Named{"Slashes", "C:/x/y.txt", "C:\\x\\y.txt"},
                    Named{"Dots", "C:\\a\\.\\..\\b.txt", "C:\\b.txt"},
                    Named{"Root", "C:\\", "C:\\"}, Named{"AboveRoot", "C:\\..", "C:\\"},
                    Named{"Share", "\\\\server\\share\\", "\\\\server\\share\\"},
                    Named{"ShareFolder", "\\\\server\\share\\d\\", "\\\\server\\share\\d"},
                    Named{"GreekJapanese", "Ωμέγα\\日本.txt", "F\\Ωμέγα\\日本.txt"},
                    Named{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(
    Posix, AbsoluteName,
    testing::Values(Named{"Relative", "a.txt", "F/a.txt"}, Named{"Folder", "a/", "F/a"},
                    Named{"FolderDot", "a/.", "F/a"}, Named{"Up", "a/..", "F"},
                    Named{"Around", "./x/../y", "F/y"}, Named{"Root", "/", "/"},
                    Named{"AboveRoot", "/../..", "/"}, Named{"Doubled", "//x//y/", "/x/y"},
                    Named{"NotALink", "/tmp/../tmp/a", "/tmp/a"},
                    Named{"Czech", "dopis č.txt", "F/dopis č.txt"}, Named{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
