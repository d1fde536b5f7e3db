// The settings' file name from the environment, and the format read back.
#include "support/temp_dir.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

#ifndef _WIN32
// Points the program's settings at a temporary folder through the environment, then checks where
// the file name leads and what comes back after a save. Each test starts with no zuno.ini there,
// so the first load gives the defaults. TempDir is a member, so it exists before SetUp uses its
// path and outlives the test body.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1); }
    TempDir dir;
};

TEST_F(SettingsFile, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(settingsFileName(), dir / "cfg/zuno/zuno.ini");
    // A relative XDG_CONFIG_HOME counts as unset, so the name falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relativni", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(settingsFileName(), dir / "home/.config/zuno/zuno.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFileName(), dir / "home/.config/zuno/zuno.ini");
    unsetenv("HOME");
    // With neither variable there is no file name at all, and loading must still give the default
    // format.
    EXPECT_EQ(settingsFileName(), "");
    EXPECT_EQ(loadSettings().format, WrittenFormat::Age);
}

TEST_F(SettingsFile, FormatAndFolderSurvive) {
    EXPECT_EQ(loadSettings().format, WrittenFormat::Age); // a new user's
    saveSettings({WrittenFormat::Kry, "/home/jana"});
    EXPECT_EQ(loadSettings().format, WrittenFormat::Kry);
    saveSettings({WrittenFormat::Age, "/home/jana/Dopisy"});
    EXPECT_EQ(loadSettings().format, WrittenFormat::Age);
    EXPECT_EQ(loadSettings().lastFolder, "/home/jana/Dopisy");
    saveSettings({WrittenFormat::Kry, ""});
    EXPECT_EQ(loadSettings().format, WrittenFormat::Kry);
}

TEST_F(SettingsFile, KeysSurviveAndShrink) {
    saveSettings({WrittenFormat::Keys, "", {"age1a", "ssh-ed25519 AAAA b@c"}, {"/k/a.txt"}});
    Settings read = loadSettings();
    EXPECT_EQ(read.format, WrittenFormat::Keys);
    EXPECT_EQ(read.recipients, (std::vector<vcl::String>{"age1a", "ssh-ed25519 AAAA b@c"}));
    EXPECT_EQ(read.identities, std::vector<vcl::String>{"/k/a.txt"});
    saveSettings({WrittenFormat::Age, "", {"age1z"}, {}});
    read = loadSettings();
    EXPECT_EQ(read.recipients, std::vector<vcl::String>{"age1z"});
    EXPECT_TRUE(read.identities.empty());
    // Comparing the whole file shows that the second recipient and the old identities are really
    // gone. An empty list leaves no section behind.
    EXPECT_EQ(readFile(dir / "cfg/zuno/zuno.ini"),
              "[ZUNO]\nFormat=age\nLastFolder=\n\n[Recipients]\n1=age1z\n");
}

// Only the exact names of the other formats choose them.
TEST_F(SettingsFile, AnUnknownFormatIsAge) {
    // A different letter case, a trailing blank, a number and nothing at all must each fall back
    // to age.
    for (const char* value : {"KRY", "kry ", "KEYS", "0", ""}) {
        std::filesystem::create_directories(dir / "cfg/zuno");
        writeFile(dir / "cfg/zuno/zuno.ini", std::string("[ZUNO]\nFormat=") + value + "\n");
        EXPECT_EQ(loadSettings().format, WrittenFormat::Age) << value;
    }
}
#endif

} // namespace
