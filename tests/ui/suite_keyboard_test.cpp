// The keys of the framework's windows: Tab leaves the viewer's text for
// "Zavřít" without typing into it, and Enter presses the focused button.
#include "ui_suite_fixture.h"

#include <functional>

namespace {

using Key = UiDriver::Key;

// Keys are sent to a named control of a window, and the result is read from the focus, the memo's
// text and the windows shown. The viewer must be open before its controls get a key. A table then
// repeats the Enter check for buttons of three windows, with a fresh start for every row.
TEST_F(UiSuite, TabLeavesTheViewersTextForZavritAndEnterThenClosesIt) {
    write("a.txt", "prvni\nradek");
    choose("a.txt");
    ui->click("Form1", "Button1");
    ui->pressKey("Form2", "Memo1", Key::Tab);
    EXPECT_EQ(ui->focusedControl("Form2"), "Button1");
    // The file's lone LF is shown as CR LF; a Tab typed into the memo would make the text differ.
    EXPECT_EQ(ui->text("Form2", "Memo1"), "prvni\r\nradek");
    EXPECT_TRUE(ui->visible("Form2"));

    ui->pressKey("Form2", "Button1", Key::Enter);
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "prvni\r\nradek");
    EXPECT_TRUE(ui->messages().empty());
}

// One row of the table: before() brings the window into the state the button needs, and after()
// checks the effect. Both run inside the loop, not when the table is built.
struct Pressed {
    const char* form;
    const char* button;
    std::function<void()> before;
    std::function<void()> after; // what its click does
};

TEST_F(UiSuite, EnterPressesTheFocusedButton) {
    const std::vector<Pressed> table = {
        {"Form1", "Button1", [] {},
         [this] { expectOnlyMessage("Není vybrán žádný soubor!", "Chyba"); }},
        {"Form1", "OpenFileBtn", [this] { ui->answerFileDialog(path("a.txt")); },
         [this] { EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("a.txt")); }},
        {"Form1", "DecryptBtn", [this] { passwords("jedno", "druhe"); },
         [this] { EXPECT_EQ(ui->messages().size(), 1u); }},
        {"Form2", "Button1",
         [this] {
             // Form2 is hidden after a start, so the row has to open the viewer before its button
             // can be pressed.
             write("a.txt", "a");
             choose("a.txt");
             ui->click("Form1", "Button1");
         },
         [this] { EXPECT_FALSE(ui->visible("Form2")); }},
        {"Form3", "Button1", [this] { ui->chooseMenu("Oprogramu1"); },
         [this] { EXPECT_FALSE(ui->visible("Form3")); }},
        {"Form1", "CloseButton", [] {}, [this] { EXPECT_TRUE(ui->terminated()); }},
    };
    for (const Pressed& each : table) {
        SCOPED_TRACE(std::string(each.form) + "." + each.button);
        // Messages, shown windows and a terminated program from one row must not reach the next,
        // since the checks count messages and look at visibility.
        ui->start();
        each.before();
        ui->pressKey(each.form, each.button, Key::Enter);
        each.after();
    }
}

} // namespace
