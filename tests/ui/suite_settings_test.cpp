// What the program remembers between runs, in the test's own settings
// folder: where the open dialog starts.
#include "ui_suite_fixture.h"

#include <filesystem>

namespace {

std::string folderOf(const std::string& fileName) {
    const std::u8string text =
        std::filesystem::path(std::u8string(fileName.begin(), fileName.end()))
            .parent_path()
            .u8string();
    return std::string(text.begin(), text.end());
}

TEST_F(UiSuite, DialogStartsInTheLastChosenFilesFolderNextRun) {
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialFolder(), "");
    EXPECT_FALSE(exists(settingsName()));

    // The system's separator: the real Windows dialog takes no "/".
    const std::string name = (std::filesystem::path("dopisy") / "a.txt").string();
    std::filesystem::create_directories(path("dopisy"));
    write(name, "abc");
    choose(name);
    ui->start();
    ui->cancelFileDialog();
    ui->chooseMenu("Otevt1");
    EXPECT_EQ(ui->lastDialogInitialFolder(), path("dopisy"));
    EXPECT_EQ(ui->lastDialogInitialName(), "");
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, CancelledDialogRemembersNothing) {
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    ui->start();
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialFolder(), "");
}

// Whatever the file holds, the program starts as a new user's and says
// nothing; the next choice writes a good file over it.
TEST_F(UiSuite, DamagedSettingsGiveTheDefaults) {
    const std::string damaged[] = {
        std::string("\0\xff\xfe[ZUNO]\nLastFolder=/x\n", 24),
        "LastFolder=/bez/oddilu\n",
        std::string(70 * 1024, '['),
    };
    for (const std::string& bytes : damaged) {
        std::filesystem::create_directories(folderOf(path(settingsName())));
        write(settingsName(), bytes);
        ui->start();
        ui->cancelFileDialog();
        ui->click("Form1", "OpenFileBtn");
        EXPECT_EQ(ui->lastDialogInitialFolder(), "");
        EXPECT_TRUE(ui->checked("ifrovatdoformtuagesilnochrana1"));
        EXPECT_EQ(ui->caption("Form1", "FormatLabel"), "Formát: age (silná ochrana)");
        EXPECT_TRUE(ui->messages().empty());
    }
    write("b.txt", "abc");
    choose("b.txt");
    ui->start();
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialFolder(), folderOf(path("b.txt")));
}

// A settings folder that cannot be made costs the user nothing.
TEST_F(UiSuite, UnwritableSettingsAreSilent) {
    write("config", "a file where the folder should be");
    ASSERT_TRUE(std::filesystem::is_regular_file(path("config")));
    chooseKry();
    write("c.txt", "abc");
    choose("c.txt");
    passwords("heslo", "heslo");
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(exists("c.txt.kry"));
    EXPECT_TRUE(ui->messages().empty());
    // Nothing kept the weak choice: the next start is a new user's again.
    ui->start();
    EXPECT_TRUE(ui->checked("ifrovatdoformtuagesilnochrana1"));
    EXPECT_EQ(ui->caption("Form1", "FormatLabel"), "Formát: age (silná ochrana)");
}

} // namespace
