// Files dropped onto the main window from a file manager.
#include "ui_suite_fixture.h"

#include <filesystem>

namespace {

// Drops files and folders onto the main window and checks that the first file becomes the chosen
// one, as if picked in the dialog. The label, the viewer, encryption and the open dialog's
// starting name or folder must then all follow it. Dialogs are cancelled in advance, because only
// what they start with matters.
TEST_F(UiSuite, DroppedFileIsTakenAsAConfirmedName) {
    chooseKry();
    write("a.txt", "obsah");
    write("b.txt", "jiny");
    choose("b.txt");
    ui->click("Form1", "Button1");
    ASSERT_TRUE(ui->visible("Form2"));
    // The viewer still shows b.txt here; taking another file has to close it, or it would show a
    // text that is no longer the chosen one.
    ui->dropFiles({path("a.txt")});
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("a.txt"));
    passwords("heslo", "heslo");
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(exists("a.txt.kry"));
    // Opened again, the viewer must read the dropped file, not the earlier b.txt.
    ui->click("Form1", "Button1");
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah");
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialName(), path("a.txt"));
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, OfSeveralDroppedFilesTheFirstIsTaken) {
    write("prvni.txt", "1");
    write("druhy.txt", "2");
    ui->dropFiles({path("prvni.txt"), path("druhy.txt")});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("prvni.txt"));
}

// A folder first is refused whole, the files after it too.
TEST_F(UiSuite, DroppedFolderIsRefused) {
    write("a.txt", "obsah");
    choose("a.txt");
    std::filesystem::create_directories(path("slozka"));
    ui->dropFiles({path("slozka"), path("a.txt")});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("a.txt"));
    ui->dropFiles({path("slozka")});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("a.txt"));
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, DroppedFilesFolderIsWhereTheDialogStartsNextRun) {
    std::filesystem::create_directories(path("dopisy"));
    const std::string name = (std::filesystem::path("dopisy") / "a.txt").string();
    write(name, "abc");
    ui->dropFiles({path(name)});
    // After the restart the folder can only come from what the program remembered.
    ui->start();
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialFolder(), path("dopisy"));
}

} // namespace
