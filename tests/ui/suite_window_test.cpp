// Start-up, choosing a file and ending the program.
#include "ui_suite_fixture.h"

namespace {

TEST_F(UiSuite, StartShowsOnlyTheMainWindow) {
    EXPECT_TRUE(ui->visible("Form1"));
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_FALSE(ui->visible("Form3"));
    EXPECT_FALSE(ui->terminated());
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), "");
    EXPECT_TRUE(ui->messages().empty());
}

// No file is written first, so the label must follow from the dialog's answer alone. It shows the
// full name, which path() builds from the test's folder.
TEST_F(UiSuite, ConfirmedNameIsShownAndUsed) {
    // The dialog accepts a name that does not exist.
    choose("zatim-neni.txt");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("zatim-neni.txt"));
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, CancelBeforeAnyChoiceLeavesEverythingEmpty) {
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), "");
    // Encrypting is the second proof that no name was kept: the program must refuse. at(0) throws
    // when no message was shown, so the test then fails instead of reading past the end of the
    // list.
    ui->click("Form1", "EncryptBtn");
    EXPECT_EQ(ui->messages().at(0).text, "Není vybrán žádný soubor!");
}

TEST_F(UiSuite, CancelAfterAChoiceKeepsTheEarlierName) {
    chooseKry();
    write("a.txt", "abc");
    choose("a.txt");
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("a.txt"));
    EXPECT_EQ(ui->lastDialogInitialName(), path("a.txt"));
    // The run shows that the kept name is still the one in use, not just the one on the label. No
    // password was typed here, and the .kry run must still write its output.
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(exists("a.txt.kry"));
}

// The first dialog opens before any choice and so gives the starting values: no name and filter 1.
// Each later look at the opening name cancels its dialog, which leaves the chosen name as it was.
// The name is confirmed through the button and read back through the menu, so both ways must share
// it.
TEST_F(UiSuite, DialogOpensWithTheLastConfirmedNameAndFilter) {
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialName(), "");
    EXPECT_EQ(ui->lastDialogInitialFilterIndex(), 1);
    choose("b.txt");
    ui->cancelFileDialog();
    ui->chooseMenu("Otevt1");
    EXPECT_EQ(ui->lastDialogInitialName(), path("b.txt"));
}

TEST_F(UiSuite, CtrlOAndTheMenuChooseAFileToo) {
    ui->answerFileDialog(path("menu.txt"));
    ui->chooseMenu("Otevt1");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("menu.txt"));
    // A second name, different from the menu's, so that the last check cannot pass on what the
    // menu left in the label.
    ui->answerFileDialog(path("klavesa.txt"));
    ui->pressShortCut(16463);
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("klavesa.txt"));
}

// A Czech name, and one that no ANSI code page holds.
class PathName : public UiSuite, public ::testing::WithParamInterface<const char*> {};

TEST_P(PathName, IsShownAndEncryptsAndDecrypts) {
    chooseKry();
    const std::string name = GetParam();
    write(name, "abc");
    choose(name);
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path(name));
    ui->click("Form1", "EncryptBtn");
    // Stops here if no output was made, as the decryption below needs it. Decrypting replaces the
    // .kry ending: "dopis č.txt.kry" gives "dopis č.txt.dec".
    ASSERT_TRUE(exists(name + ".kry"));
    choose(name + ".kry");
    ui->click("Form1", "DecryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(read(name + ".dec").substr(0, 3), "abc"); // padded to its block
}

INSTANTIATE_TEST_SUITE_P(Names, PathName, ::testing::Values("dopis č.txt", "Ωμέγα_日本.txt"),
                         [](const auto& info) {
                             // GoogleTest takes only ASCII letters, digits and underscores in
                             // these names, so the file names themselves cannot serve. Each index
                             // but 0 gets the same name, so a third value needs a name of its own
                             // here.
                             return info.index == 0 ? "Czech" : "GreekJapanese";
                         });

// A plain function pointer is enough as long as the lambdas capture nothing; one with a capture
// would not convert to it.
struct Ending {
    const char* name;
    void (*end)(UiDriver&);
};

class EndingTheProgram : public UiSuite, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTheProgram, TerminatesWithSecondaryWindowsShown) {
    write("a.txt", "abc");
    choose("a.txt");
    ui->click("Form1", "Button1");
    ui->chooseMenu("Oprogramu1");
    GetParam().end(*ui);
    EXPECT_TRUE(ui->terminated());
    EXPECT_TRUE(ui->messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTheProgram,
    ::testing::Values(Ending{"KonecButton", [](UiDriver& d) { d.click("Form1", "CloseButton"); }},
                      Ending{"KonecMenu", [](UiDriver& d) { d.chooseMenu("Konec1"); }},
                      Ending{"AltF4", [](UiDriver& d) { d.pressShortCut(32883); }},
                      Ending{"CloseBox", [](UiDriver& d) { d.closeBox("Form1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
