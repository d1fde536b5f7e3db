// How model texts are shown and how typed text becomes bytes.
#include "vcl/sysutils.h"

#include "files/absolute_name.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

struct Shown {
    const char* name;
    String text;
    std::string utf8;
};

class Display : public ::testing::TestWithParam<Shown> {};

TEST_P(Display, ValidUtf8StaysOtherwiseWindows1250) {
    EXPECT_EQ(displayUtf8(GetParam().text), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Display,
    ::testing::Values(Shown{"Ascii", "Memo1", "Memo1"},
                      Shown{"Utf8Path", "/home/jan/dopis č.txt", "/home/jan/dopis č.txt"},
                      Shown{"Cp1250Caption", "Zav\xF8\xEDt", "Zavřít"},
                      Shown{"Overlong", "\xC0\xAF", "ŔŻ"},
                      Shown{"Surrogate", "\xED\xA0\x80", "í\u00A0€"}, Shown{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed text is UTF-8 on every system; its key bytes are Windows-1250
// whatever the system's code page.
TEST(PlatformText, TypedUtf8BecomesWindows1250) {
    EXPECT_EQ(platformTextToAnsi("čeština"), String("\xE8"
                                                    "e\x9Atina"));
    EXPECT_EQ(platformTextToAnsi("abc"), String("abc"));
    EXPECT_FALSE(platformTextToAnsi("heslo密码").has_value());
}

#ifdef _WIN32
struct Expanded {
    const char* name;
    String given;
    String full;
};

class ExpandedName : public ::testing::TestWithParam<Expanded> {};

// As the C runtime's full path gave it before: dots resolved, the
// system's separator, no trailing one but the root's; any letter kept.
TEST_P(ExpandedName, IsTheFullPathByName) {
    EXPECT_EQ(ExpandFileName(GetParam().given), GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(Windows, ExpandedName,
                         ::testing::Values(Expanded{"Dots", "C:\\a\\.\\..\\b.txt", "C:\\b.txt"},
                                           Expanded{"Slashes", "C:/x/y.txt", "C:\\x\\y.txt"},
                                           Expanded{"FolderDot", "C:\\dir\\.", "C:\\dir"},
                                           Expanded{"Root", "C:\\", "C:\\"},
                                           Expanded{"GreekJapanese", "C:\\Ωμέγα\\日本.txt",
                                                    "C:\\Ωμέγα\\日本.txt"},
                                           Expanded{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The window's names are zuno-cli's: one rule makes both absolute.
TEST(ExpandedName, IsTheRuleBothFrontsShare) {
    for (const String name :
         {"a.txt", "a/", "a/.", "./x/../y", "/", "//x//y/", "dopis č.txt", ""}) {
        EXPECT_EQ(ExpandFileName(name), absoluteName(name)) << name;
    }
}

// The folder the open dialog starts in next time: no trailing separator
// but the root's.
TEST(FileDir, IsTheFolderPartOfAName) {
    const std::pair<String, String> cases[] = {
        {"/home/jana/dopis.txt", "/home/jana"},
        {"/dopis.txt", "/"},
        {"dopis.txt", ""},
        {"/home/jana/", "/home/jana"},
#ifdef _WIN32
        {"C:\\Dopisy\\a.txt", "C:\\Dopisy"},
        {"C:\\a.txt", "C:\\"},
        {"C:a.txt", "C:"},
        {"\\\\server\\share\\a.txt", "\\\\server\\share"},
#endif
    };
    for (const auto& [name, folder] : cases) {
        EXPECT_EQ(ExtractFileDir(name), folder) << name;
    }
}

} // namespace
} // namespace vcl
