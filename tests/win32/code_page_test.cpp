// The usual test runs take place on a Czech system, ANSI code page 1250, as
// the program was made for; the program goes through the wide interfaces,
// and a second prefix with 1252 shows it reads right elsewhere too. These
// checks guard that the usual runs really get 1250.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(CodePage, AnsiCodePageIs1250) {
    EXPECT_EQ(GetACP(), 1250u)
        << "run the tests through cmake/wine-run, which starts Wine in cs_CZ";
}

struct Letter {
    const char* name;
    char ansi;
    wchar_t wide;
};

class AnsiName : public testing::TestWithParam<Letter> {};

// An ANSI name reaches the file system as the letter it stands for.
TEST_P(AnsiName, CreatesTheFileUnderItsUnicodeName) {
    const Letter letter = GetParam();
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string path = std::string(folder) + "zuno-" + letter.ansi + ".txt";
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    wchar_t wideFolder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, wideFolder), 0u);
    const std::wstring widePath = std::wstring(wideFolder) + L"zuno-" + letter.wide + L".txt";
    EXPECT_NE(GetFileAttributesW(widePath.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Czech, AnsiName,
                         testing::Values(Letter{"S_caron", '\x8A', L'\u0160'},
                                         Letter{"c_caron", '\xE8', L'\u010D'},
                                         Letter{"r_caron", '\xF8', L'\u0159'},
                                         Letter{"u_ring", '\xF9', L'\u016F'}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
