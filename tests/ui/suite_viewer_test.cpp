// The contents viewer and the About window.
#include "ui_suite_fixture.h"

namespace {

// The viewer is driven from the main window's Button1, which shows Form2 or hides it again, and
// its caption and memo are compared with the chosen file. Each showing reads the file anew, turns
// its line ends into CR LF and its bytes into UTF-8 for the comparison. The About window, Form3,
// is opened from the menu and does not toggle.
TEST_F(UiSuite, ViewerWithoutAChosenFileSaysSo) {
    ui->click("Form1", "Button1");
    expectOnlyMessage("Není vybrán žádný soubor!", "Chyba");
    EXPECT_FALSE(ui->visible("Form2"));
}

TEST_F(UiSuite, ViewerShowsHidesAndReadsTheFileAgain) {
    write("a.txt", "prvni\nradek");
    choose("a.txt");
    ui->click("Form1", "Button1");
    EXPECT_TRUE(ui->visible("Form2"));
    EXPECT_EQ(ui->caption("Form2"), " Obsah souboru: " + path("a.txt"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "prvni\r\nradek");

    ui->click("Form1", "Button1");
    EXPECT_FALSE(ui->visible("Form2"));
    // Changed while the viewer is hidden: only a new read at the next showing can give "zmeneno".
    write("a.txt", "zmeneno");
    ui->click("Form1", "Button1");
    EXPECT_TRUE(ui->visible("Form2"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "zmeneno");
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, ZavritAndTheCloseBoxHideTheViewerKeepingItsText) {
    write("a.txt", "obsah");
    choose("a.txt");
    ui->click("Form1", "Button1");
    ui->click("Form2", "Button1");
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah");
    ui->click("Form1", "Button1");
    ui->closeBox("Form2");
    EXPECT_FALSE(ui->visible("Form2"));
    // The close box of the viewer hides that window alone; on the main window it ends the program.
    EXPECT_FALSE(ui->terminated());
}

TEST_F(UiSuite, ChoosingAFileHidesTheViewerEvenWhenCancelled) {
    write("a.txt", "a");
    write("b.txt", "b");
    choose("a.txt");
    ui->click("Form1", "Button1");
    // The viewer is hidden although the dialog brings no new name, so hiding cannot depend on a
    // confirmed choice.
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_FALSE(ui->visible("Form2"));

    // Shown again, so that choosing b.txt has a viewer to hide.
    ui->click("Form1", "Button1");
    choose("b.txt");
    EXPECT_FALSE(ui->visible("Form2"));
    ui->click("Form1", "Button1");
    EXPECT_EQ(ui->caption("Form2"), " Obsah souboru: " + path("b.txt"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "b");
}

// The contents are std::string and not a C string, so that a case can hold a zero byte.
struct Content {
    const char* name;
    std::string bytes;
    std::string shown;
};

class ViewerContent : public UiSuite, public ::testing::WithParamInterface<Content> {};

TEST_P(ViewerContent, ShowsTheTextWithCrLfLines) {
    write("f.txt", GetParam().bytes);
    choose("f.txt");
    ui->click("Form1", "Button1");
    EXPECT_EQ(ui->text("Form2", "Memo1"), GetParam().shown);
}

// A CR LF pair counts as one line end, and a lone CR or LF as one each: "a\r\r\nb\n\rc" has CR, CR
// LF, LF, CR and so four line ends. The zero-byte case passes its length, 6, or the literal would
// end at "ab"; the viewer stops there too. Literals are split after \xbe and \x9e because the
// following "e" would be read as another hex digit. In Windows-1250, 0xE1 is á and 0x9E is ž.
INSTANTIATE_TEST_SUITE_P(Files, ViewerContent,
                         ::testing::Values(Content{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
                                           Content{"LoneLf", "a\nb", "a\r\nb"},
                                           Content{"LoneCr", "a\rb\r", "a\r\nb\r\n"},
                                           Content{"Mixed", "a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
                                           Content{"ZeroByte", std::string("ab\0cd\n", 6), "ab"},
                                           Content{"Utf8",
                                                   "V\xc3\xa1\xc5\xbe"
                                                   "en\xc3\xa1\n",
                                                   "Vážená\r\n"},
                                           Content{"Windows1250",
                                                   "V\xe1\x9e"
                                                   "en\xe1\n",
                                                   "Vážená\r\n"},
                                           // One byte that is not UTF-8 makes all of it 1250.
                                           Content{"MostlyUtf8", "\xc5\xbe \x9e", "Ĺľ ž"},
                                           Content{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSuite, MissingFileErrorBoxLeavesViewerShownWithNewCaption) {
    choose("neni.txt");
    ui->click("Form1", "Button1");
    const auto shown = ui->messages();
    // Fatal on purpose, as shown[0] below needs an entry.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].errorBox);
    EXPECT_EQ(shown[0].text, "Cannot open file " + path("neni.txt"));
    EXPECT_EQ(shown[0].caption, ui->applicationTitle());
    // Without this, two empty titles would satisfy the comparison above.
    EXPECT_FALSE(shown[0].caption.empty());
    EXPECT_TRUE(ui->visible("Form2"));
    EXPECT_EQ(ui->caption("Form2"), " Obsah souboru: " + path("neni.txt"));
    // The memo still holds its initial text, its own name, because no file has been loaded in this
    // run.
    EXPECT_EQ(ui->text("Form2", "Memo1"), "Memo1");
    EXPECT_FALSE(ui->terminated());
}

TEST_F(UiSuite, AboutWindowOpensOnceAndCloses) {
    ui->chooseMenu("Oprogramu1");
    EXPECT_TRUE(ui->visible("Form3"));
    // Chosen a second time the window stays open, unlike the viewer, which its button would hide.
    ui->chooseMenu("Oprogramu1");
    EXPECT_TRUE(ui->visible("Form3"));
    ui->click("Form3", "Button1");
    EXPECT_FALSE(ui->visible("Form3"));
    ui->chooseMenu("Oprogramu1");
    ui->closeBox("Form3");
    EXPECT_FALSE(ui->visible("Form3"));
    EXPECT_TRUE(ui->visible("Form1"));
    EXPECT_TRUE(ui->messages().empty());
}

} // namespace
