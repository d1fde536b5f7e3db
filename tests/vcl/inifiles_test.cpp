// The settings file: what it reads back, what it makes of a damaged file,
// and that a failed write keeps the old one.
#include "support/temp_dir.h"
#include "vcl/inifiles.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vcl {
namespace {

TEST(IniFile, WrittenValuesReadBackInANewObject) {
    TempDir dir;
    // Neither folder exists yet, so the first write has to make both.
    const std::string name = dir / "nova/slozka/zuno.ini";
    {
        TIniFile file(name);
        EXPECT_TRUE(file.WriteString("A", "Slozka", " /home/jana/Dopisy ze školy "));
        EXPECT_TRUE(file.WriteInteger("B", "N", -42));
        EXPECT_TRUE(file.WriteString("A", "Format", "age"));
        // The second write to Slozka replaces the value in place, so the key still comes before
        // Format. CR and LF become one blank each, which turns "a\r\nb" into "a  b"; kept as they
        // are, they would break the value over two lines of the file.
        EXPECT_TRUE(file.WriteString("A", "Slozka", "a\r\nb"));
    }
    EXPECT_EQ(readFile(name), "[A]\nSlozka=a  b\nFormat=age\n\n[B]\nN=-42\n");
    // A second object on the same name, so the values come from the disk and not from the writer's
    // memory.
    const TIniFile file(name);
    EXPECT_EQ(file.ReadString("A", "Slozka", "x"), "a  b");
    EXPECT_EQ(file.ReadString("A", "Format", "x"), "age");
    EXPECT_EQ(file.ReadInteger("B", "N", 7), -42);
    // Format stands in section A alone, so looking it up in B gives the default.
    EXPECT_EQ(file.ReadString("B", "Format", "x"), "x");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"nova"});
}

// A list kept as keys 1, 2, ... shrinks by erasing its section first.
TEST(IniFile, ErasedSectionLeavesTheOthers) {
    TempDir dir;
    const std::string name = dir / "zuno.ini";
    TIniFile file(name);
    file.WriteString("L", "1", "a");
    file.WriteString("Z", "K", "v");
    file.WriteString("L", "2", "b");
    EXPECT_TRUE(file.EraseSection("L"));
    EXPECT_TRUE(file.WriteString("L", "1", "c"));
    EXPECT_EQ(readFile(name), "[Z]\nK=v\n\n[L]\n1=c\n");
    EXPECT_EQ(TIniFile(name).ReadString("L", "2", "x"), "x");
}

TEST(IniFile, ValuesKeepTheirBlanks) {
    TempDir dir;
    writeFile(dir / "a.ini", "[S]\r\n  Slozka = /tmp/konci mezerou \r\n");
    // The blanks around the key are dropped, but the value is all that stands between the equals
    // sign and the line end, including its first and last blank. The CR belongs to the line end.
    EXPECT_EQ(TIniFile(dir / "a.ini").ReadString("S", "Slozka", ""), " /tmp/konci mezerou ");
}

struct Damaged {
    const char* name;
    // A std::string, because one case has a zero byte inside.
    std::string bytes;
};

class DamagedIniFile : public ::testing::TestWithParam<Damaged> {};

// Each gives the defaults, and writing replaces it with a good file.
TEST_P(DamagedIniFile, ReadsAsEmpty) {
    TempDir dir;
    writeFile(dir / "zuno.ini", GetParam().bytes);
    TIniFile file(dir / "zuno.ini");
    EXPECT_EQ(file.ReadString("S", "K", "vychozi"), "vychozi");
    EXPECT_EQ(file.ReadInteger("S", "N", 5), 5);
    EXPECT_TRUE(file.WriteString("S", "K", "v"));
    EXPECT_EQ(TIniFile(dir / "zuno.ini").ReadString("S", "K", ""), "v");
}

// Damage to one line discards the whole file: in ZeroByte and NotUtf8 the line N=1 is good, yet N
// reads as the default 5. ZeroByte passes its length of 13, as the literal would otherwise end at
// the zero and leave a valid "[S]\nK=x". TooLarge begins with good lines too, so its size alone
// must rule it out. In the number cases a partial parse is refused: 12abc gives 5, not 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIniFile,
    ::testing::Values(Damaged{"Empty", ""}, Damaged{"KeysWithoutSection", "K=x\nN=1\n"},
                      Damaged{"ZeroByte", std::string("[S]\nK=x\0\nN=1\n", 13)},
                      Damaged{"NotUtf8", "[S]\nK=\xff\xfe\nN=1\n"},
                      Damaged{"TooLarge", "[S]\nK=x\nN=1\n" + std::string(kIniFileLimit, ';')},
                      Damaged{"NumberWithJunk", "[S]\nN=12abc\n"},
                      Damaged{"NumberTooLarge", "[S]\nN=99999999999999999999\n"},
                      Damaged{"EmptyNumber", "[S]\nN=\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, MissingFileReadsAsEmpty) {
    TempDir dir;
    EXPECT_EQ(TIniFile(dir / "neni.ini").ReadString("S", "K", "d"), "d");
    EXPECT_EQ(TIniFile(dir / "").ReadInteger("S", "K", 3), 3); // a folder
}

// The folder cannot be made: nothing written, no temporary file left.
TEST(IniFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    writeFile(dir / "soubor", "stare");
    TIniFile file(dir / "soubor/zuno.ini");
    EXPECT_FALSE(file.WriteString("S", "K", "v"));
    EXPECT_EQ(readFile(dir / "soubor"), "stare");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"soubor"});
}

#ifndef _WIN32
// Root's window with its configuration folder owned by another user, who
// made zuno.ini a link to a file of root's: the link is not followed.
TEST(IniFile, AnotherUsersLinkIsNotWrittenThrough) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's link needs root (CI runs the suite as root)";
    }
    constexpr uid_t kOther = 3001;
    TempDir dir;
    writeFile(dir / "roots", "root's own");
    std::filesystem::create_directory(dir / "zuno");
    ASSERT_EQ(chown((dir / "zuno").c_str(), kOther, kOther), 0);
    std::filesystem::create_symlink(dir / "roots", dir / "zuno/zuno.ini");
    ASSERT_EQ(lchown((dir / "zuno/zuno.ini").c_str(), kOther, kOther), 0);

    TIniFile file(dir / "zuno/zuno.ini");
    EXPECT_FALSE(file.WriteString("S", "K", "v"));
    EXPECT_EQ(readFile(dir / "roots"), "root's own");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "zuno/zuno.ini"));
    // No temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "zuno"), {}), 1);
}
#endif

} // namespace
} // namespace vcl
