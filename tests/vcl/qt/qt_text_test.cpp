// Texts, hints and shortcuts as the widgets show them, and the conversions
// behind them.
#include "qt_fixture.h"
#include "vcl/qt/qt_text.h"
#include "vcl/stdctrls.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace vcl::qt;

// Checks what a user reads on the realised windows, then the conversions on their own. The
// windowed tests drive the program through `ui`, so a dialog's answer has to be set before the
// click that opens the dialog. Some also look up the model component by name, because widget and
// model hold their texts separately and are brought into step only at certain moments. The later
// tests need no window: they pass chosen values to the conversion functions and compare the
// results.
struct Shown {
    const char* form;
    const char* control;
    const char* text;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class DesignedText : public QtRealised, public ::testing::WithParamInterface<Shown> {};

TEST_P(DesignedText, IsShownDecoded) {
    EXPECT_EQ(ui->caption(GetParam().form, GetParam().control), GetParam().text);
}

// An empty control name asks for the window's own title. Test names join form and control, as in
// Form1_Label1, since Button1 occurs on all three forms and names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(
    Captions, DesignedText,
    ::testing::Values(Shown{"Form1", "", " ZUNO - Program pro šifrování souborů"},
                      Shown{"Form2", "", " Obsah souboru:"}, Shown{"Form3", "", " O programu"},
                      Shown{"Form1", "Label1", "Aktuální soubor:"},
                      Shown{"Form1", "Label3", "Program pro šifrování souborů"},
                      Shown{"Form1", "PasswordLabel", "Heslo:"},
                      Shown{"Form1", "ConfirmLabel", "Potvrzení hesla:"},
                      Shown{"Form1", "EncryptBtn", "&Šifrování"},
                      Shown{"Form1", "DecryptBtn", "&Dešifrování"},
                      Shown{"Form1", "OpenFileBtn", "&Procházet ..."},
                      Shown{"Form1", "CloseButton", "&Konec"},
                      Shown{"Form1", "Button1", "Obsah souboru"},
                      Shown{"Form2", "Button1", "Zavřít"}, Shown{"Form3", "Button1", "Zavřít"}),
    [](const auto& info) { return std::string(info.param.form) + "_" + info.param.control; });

TEST_F(QtRealised, HintsAreTooltipsOfTheTwoCommandButtons) {
    EXPECT_EQ(widget<QPushButton>("Form1", "EncryptBtn")->toolTip(),
              QStringLiteral("Zašifruje načtený soubor po zadání hesla"));
    EXPECT_EQ(widget<QPushButton>("Form1", "DecryptBtn")->toolTip(),
              QStringLiteral("Dešifruje zašifrovaný soubor po zadání hesla "
                             "(potvrzení není požadováno)"));
    for (const char* name : {"OpenFileBtn", "CloseButton", "Button1"}) {
        EXPECT_TRUE(widget<QPushButton>("Form1", name)->toolTip().isEmpty()) << name;
    }
}

TEST_F(QtRealised, MenuBarHasTheDesignedTreeAndShortcuts) {
    const QList<QAction*> bar = ui->window("Form1")->menuBar()->actions();
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Soubor"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&Nápověda"));
    const QList<QAction*> file = bar[0]->menu()->actions();
    ASSERT_EQ(file.size(), 9);
    // Compares pointers: the menu must hold the very QAction that the driver finds by component
    // name, not a second one with the same text.
    EXPECT_EQ(file[0], ui->action("Otevt1"));
    EXPECT_EQ(file[1], ui->action("Zobrazitdeifrovantext1"));
    EXPECT_EQ(file[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[3], ui->action("ifrovatdoformtuagesilnochrana1"));
    EXPECT_EQ(file[4], ui->action("ifrovatdoformtukryprostarverzeslabochrana1"));
    EXPECT_EQ(file[5], ui->action("ifrovatproklepjemcage1"));
    EXPECT_EQ(file[6], ui->action("Kle1"));
    EXPECT_FALSE(file[6]->isCheckable());
    EXPECT_TRUE(file[7]->isSeparator());
    EXPECT_EQ(file[8], ui->action("Konec1"));
    // The formats as radio items (an exclusive group draws the dot), a new
    // user's age checked.
    for (QAction* format : {file[3], file[4], file[5]}) {
        EXPECT_TRUE(format->isCheckable());
        ASSERT_NE(format->actionGroup(), nullptr);
        EXPECT_TRUE(format->actionGroup()->isExclusive());
        // All three must share one group: three groups of one item each would also be exclusive,
        // yet would let several formats be checked at once.
        EXPECT_EQ(format->actionGroup(), file[3]->actionGroup());
    }
    EXPECT_TRUE(file[3]->isChecked());
    EXPECT_FALSE(file[4]->isChecked());
    EXPECT_FALSE(file[5]->isChecked());
    EXPECT_EQ(ui->action("Otevt1")->text(), QStringLiteral("&Otevřít"));
    EXPECT_EQ(ui->action("Otevt1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ui->action("Konec1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    // value(0) gives null for an empty menu, where an index would read past the end.
    EXPECT_EQ(bar[1]->menu()->actions().value(0), ui->action("Oprogramu1"));
    EXPECT_TRUE(ui->action("Oprogramu1")->shortcut().isEmpty());
}

TEST_F(QtRealised, TypedCzechTextReachesTheModelAsUtf8) {
    ui->type("PasswordEdit", "žluťoučký kůň");
    EXPECT_EQ(ui->text("Form1", "PasswordEdit"), "žluťoučký kůň");
    auto* edit =
        dynamic_cast<vcl::TEdit*>(vcl::Application->MainForm->FindComponent("PasswordEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text.get(), "žluťoučký kůň");
}

TEST_F(QtRealised, ViewerShowsWindows1250TextDecoded) {
    ui->answerFileDialog("/dev/null");
    ui->click("Form1", "OpenFileBtn");
    ui->click("Form1", "Button1");
    auto* memo =
        dynamic_cast<vcl::TMemo*>(vcl::Application->FindComponent("Form2")->FindComponent("Memo1"));
    ASSERT_NE(memo, nullptr);
    // These bytes are not valid UTF-8 (F8 cannot start a character), so they are read as
    // Windows-1250: F8 becomes ř, ED í, 9A š. The line break is still CR LF in what the driver
    // returns.
    memo->Text = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD\r\nk\xF9\xF2";
    EXPECT_EQ(ui->text("Form2", "Memo1"), "Příliš žluťoučký\r\nkůň");
}

// The memo gives the model the user's edits when the viewer hides, and
// showing the same file again replaces them, as does reloading it while
// the edits are still only in the widget.
TEST_F(QtRealised, ViewerEditsAreDroppedByTheNextShowing) {
    const auto file = std::filesystem::temp_directory_path() / "zuno-qt-edited.txt";
    std::ofstream(file, std::ios::binary) << "obsah\n";
    ui->answerFileDialog(file.string());
    ui->click("Form1", "OpenFileBtn");
    ui->click("Form1", "Button1");
    auto* memo = widget<QPlainTextEdit>("Form2", "Memo1");
    ASSERT_NE(memo, nullptr);
    auto* model =
        dynamic_cast<vcl::TMemo*>(vcl::Application->FindComponent("Form2")->FindComponent("Memo1"));
    ASSERT_NE(model, nullptr);
    memo->moveCursor(QTextCursor::End);
    typeInto(memo, QStringLiteral("upraveno"));
    // The typed word exists only in the widget here, so the model's old text and the loaded one
    // may be equal; the widget must be refreshed all the same. The file's single LF is read back
    // as CR LF.
    model->Lines->LoadFromFile(file.string());
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah\r\n");
    memo->moveCursor(QTextCursor::End);
    typeInto(memo, QStringLiteral("upraveno"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah\r\nupraveno");
    // The viewer is open, so this click hides it and the edits pass to the model; the next click
    // shows it again with the file's own text.
    ui->click("Form1", "Button1");
    EXPECT_EQ(model->Text.get(), "obsah\r\nupraveno");
    ui->click("Form1", "Button1");
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah\r\n");
    std::ifstream written(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "obsah\n");
    std::filesystem::remove(file);
}

struct Key {
    vcl::TShortCut shortCut;
    QKeySequence sequence;
};

class ShortCutKeys : public ::testing::TestWithParam<Key> {};

TEST_P(ShortCutKeys, BecomeQtKeySequences) {
    EXPECT_EQ(toKeySequence(GetParam().shortCut), GetParam().sequence);
}

// The key is in the low byte and the modifiers are above it. 16463 is 0x404F, Ctrl (0x4000) with
// 'O' (0x4F); 32883 is 0x8073, Alt (0x8000) with F4, three past F1 at 0x70. Zero means no
// shortcut, and a key code without a Qt key gives an empty sequence rather than a bare Ctrl.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortCutKeys,
    ::testing::Values(Key{16463, QKeySequence(Qt::CTRL | Qt::Key_O)},
                      Key{32883, QKeySequence(Qt::ALT | Qt::Key_F4)},
                      Key{0x2000 | 'A', QKeySequence(Qt::SHIFT | Qt::Key_A)},
                      Key{0x6000 | 0x70, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
                      Key{0x4000 | '5', QKeySequence(Qt::CTRL | Qt::Key_5)},
                      Key{0x2E, QKeySequence(Qt::Key_Delete)}, Key{0, QKeySequence()},
                      Key{0x4000 | 0xFF, QKeySequence()}));

TEST(QtConvert, DesignedFilterKeepsItsNamesAndMatchesEveryFileForStarDotStar) {
    // The input is pairs of name and pattern separated by bars. The literal is broken after \x9A
    // because the following e is a hex digit and would be taken into the escape.
    const QStringList filters = nameFilters("Textov\xE9 soubory (*.txt)|*.txt|V\x9A"
                                            "echny soubory (*.*)|*.*|Dva|*.a;*.b");
    // Each pattern is appended in parentheses, where Qt looks for it, even if the name already
    // shows one. Semicolons become spaces, and *.* becomes *, as Qt would otherwise match only
    // names containing a dot.
    EXPECT_EQ(filters, QStringList({QStringLiteral("Textové soubory (*.txt) (*.txt)"),
                                    QStringLiteral("Všechny soubory (*.*) (*)"),
                                    QStringLiteral("Dva (*.a *.b)")}));
    EXPECT_TRUE(nameFilters("").isEmpty());
}

TEST(QtConvert, TextsGoInAsDisplayedAndComeBackAsUtf8) {
    EXPECT_EQ(toQt("\x8A"
                   "ifrov\xE1n\xED"),
              QStringLiteral("Šifrování"));
    EXPECT_EQ(toQt("Šifrování"), QStringLiteral("Šifrování"));
    EXPECT_EQ(fromQt(QStringLiteral("kůň")), "kůň");
    EXPECT_EQ(memoToQt("a\r\nb\r\n"), QStringLiteral("a\nb\n"));
    EXPECT_EQ(memoFromQt(QStringLiteral("a\nb")), "a\r\nb");
    EXPECT_EQ(withoutBreaks(breakablePath(QStringLiteral("/a b/c\\d"))),
              QStringLiteral("/a b/c\\d"));
    // The round trip above would also hold if neither function did anything; a result longer than
    // the four characters given proves that something is inserted.
    EXPECT_GT(breakablePath(QStringLiteral("/a/b")).size(), 4);
}

// The memo's fast conversion shows each text as toQt() does: Qt's UTF-8
// check decides as the layer's at every edge of the encoding.
TEST(QtConvert, MemoTextsAreShownAsToQtShowsThem) {
    // First come sequences that are not valid UTF-8: overlong forms, surrogates (ED A0 80 would be
    // U+D800), values above U+10FFFF, stray and cut-off bytes. Then come valid neighbours of those
    // limits, such as ED 9F BF (U+D7FF) and F4 8F BF BF (U+10FFFF), mixtures of line breaks, and
    // last the bytes that Windows-1250 leaves unassigned.
    const std::vector<std::string> edges = {"\xC0\x80",
                                            "\xC1\xBF",
                                            "\xE0\x80\x80",
                                            "\xE0\x9F\xBF",
                                            "\xF0\x80\x80\x80",
                                            "\xF0\x8F\xBF\xBF",
                                            "\xED\xA0\x80",
                                            "\xED\xBF\xBF",
                                            "\xF4\x90\x80\x80",
                                            "\xF5\x80\x80\x80",
                                            "\xF8\x88\x80\x80\x80",
                                            "\xFF",
                                            "\x80",
                                            "\xC5",
                                            "\xC5\r\n",
                                            "\xE2\x82",
                                            "\xF0\x9F\x98",
                                            "\xEF\xBF\xBF",
                                            "\xEF\xBB\xBF",
                                            "\xF0\x9F\x98\x80",
                                            "\xF4\x8F\xBF\xBF",
                                            "\xED\x9F\xBF",
                                            "\xEE\x80\x80",
                                            "kůň\r\n",
                                            "k\xF9\xF2\r\n",
                                            "a\r\r\nb",
                                            "\r",
                                            "\r\n\r\n",
                                            "\n\r",
                                            "",
                                            "\x81\x83\x88\x90\x98"};
    for (const std::string& edge : edges) {
        // The edge stands alone, behind 64 plain letters and before valid UTF-8, so the two
        // conversions must agree wherever in a text it falls.
        for (const std::string& text : {edge, std::string(64, 'a') + edge, edge + "\r\nkůň"}) {
            QString shown = toQt(text);
            // toQt keeps CR LF while memoToQt gives LF, so the expected text is adapted. Only the
            // pair is replaced: CR CR LF becomes CR LF, and a lone CR stays.
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            EXPECT_EQ(memoToQt(text), shown)
                << QByteArray::fromStdString(text).toHex().toStdString();
        }
    }
}

} // namespace
