// The windows and controls where and how they were designed.
#include "qt_fixture.h"

#include "ui/Unit5.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct Place {
    const char* form;
    const char* control;
    // Left, top, width and height in pixels, relative to the widget's parent: {21, 16, 125, 132}
    // is 125 wide and 132 high.
    QRect geometry;
};

class DesignedPlace : public QtRealised, public ::testing::WithParamInterface<Place> {};

TEST_P(DesignedPlace, WidgetSitsWhereDesigned) {
    const Place& place = GetParam();
    // Compares the whole rectangle for equality, so a shift or a change of size by one pixel
    // fails.
    EXPECT_EQ(ui->widget(place.form, place.control)->geometry(), place.geometry);
}

INSTANTIATE_TEST_SUITE_P(Controls, DesignedPlace,
                         ::testing::Values(Place{"Form1", "Image1", {21, 16, 125, 132}},
                                           Place{"Form1", "Bevel1", {8, 0, 153, 161}},
                                           Place{"Form1", "Bevel2", {184, 0, 257, 161}},
                                           Place{"Form1", "Bevel3", {184, 168, 257, 89}},
                                           Place{"Form1", "EncryptBtn", {200, 120, 105, 33}},
                                           Place{"Form1", "DecryptBtn", {320, 120, 105, 33}},
                                           Place{"Form1", "OpenFileBtn", {320, 40, 105, 25}},
                                           Place{"Form1", "PasswordEdit", {200, 184, 225, 21}},
                                           Place{"Form1", "ConfirmEdit", {200, 224, 225, 21}},
                                           Place{"Form1", "CloseButton", {40, 216, 97, 25}},
                                           Place{"Form1", "Button1", {40, 184, 97, 25}},
                                           Place{"Form2", "Memo1", {8, 8, 505, 345}},
                                           Place{"Form2", "Button1", {224, 360, 75, 25}},
                                           Place{"Form3", "Image1", {8, 8, 339, 300}},
                                           Place{"Form3", "Button1", {136, 320, 81, 25}}),
                         [](const auto& info) {
                             // The form's name is part of the test's name because Image1 and
                             // Button1 occur on more than one form, and googletest needs unique
                             // names within a suite. This gives Form1_Button1 and Form2_Button1.
                             return std::string(info.param.form) + "_" +
                                    std::string(info.param.control);
                         });

// Labels size themselves to their text from their designed place.
TEST_F(QtRealised, LabelsStartAtTheirPlaceAndHoldTheirText) {
    const std::vector<std::pair<const char*, QPoint>> labels{{"Label1", {200, 48}},
                                                             {"FileLabel", {203, 72}},
                                                             {"Label3", {200, 8}},
                                                             {"PasswordLabel", {200, 168}},
                                                             {"ConfirmLabel", {200, 208}}};
    for (const auto& [name, place] : labels) {
        auto* label = widget<QLabel>("Form1", name);
        EXPECT_EQ(label->pos(), place) << name;
        const QFontMetrics metrics(label->font());
        // Only lower bounds are checked, since the exact size depends on the font the machine
        // supplies.
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << name;
        EXPECT_GE(label->height(), metrics.height()) << name;
    }
}

TEST_F(QtRealised, LongPathWrapsBelowTheLabelsPlace) {
    const std::string path = "/home/uzivatel/Dokumenty/velmi dlouha slozka/s dalsi slozkou/"
                             "a jeste jednou/soubor.txt";
    // The answer is left with the seam before the click, because the dialog opens and closes
    // inside the click.
    ui->answerFileDialog(path);
    ui->click("Form1", "OpenFileBtn");
    auto* label = widget<QLabel>("Form1", "FileLabel");
    EXPECT_EQ(label->pos(), QPoint(203, 72));
    // The client area is 453 wide and the label starts at 203, which leaves 250 pixels.
    // QRect::right() is left + width - 1, so a label that uses them all ends at 452.
    EXPECT_LE(label->geometry().right(), 453);
    // Taller than one line of its font means that the path really wrapped instead of being cut
    // off.
    EXPECT_GT(label->height(), QFontMetrics(label->font()).height());
    // The caption must equal the path exactly, so the breaks put in for wrapping must not show up
    // in what the driver reads.
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path);
}

TEST_F(QtRealised, MainWindowHasItsClientAreaBelowTheMenuBarAndAFixedSize) {
    QMainWindow* main = ui->window("Form1");
    EXPECT_EQ(main->centralWidget()->size(), QSize(453, 264));
    EXPECT_TRUE(main->menuBar()->isVisible());
    // The menu bar takes its height on top of the client area rather than out of it, so the 264
    // pixels checked above remain whole for the controls.
    EXPECT_EQ(main->centralWidget()->y(), main->menuBar()->height());
    // Equal minimum and maximum sizes are how Qt fixes a window's size.
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    // frameGeometry includes the title bar and border, so the point is the outer corner of the
    // window, not that of its client area.
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(290, 174));
    const Qt::WindowFlags flags = main->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(QtRealised, ViewerIsSizeableAndAboutIsAFixedDialog) {
    // A file is chosen first, so that Button1 has one to show in the viewer.
    ui->answerFileDialog("/etc/hostname");
    ui->click("Form1", "OpenFileBtn");
    ui->click("Form1", "Button1");
    ui->chooseMenu("Oprogramu1");
    QMainWindow* viewer = ui->window("Form2");
    EXPECT_EQ(viewer->frameGeometry().topLeft(), QPoint(283, 128));
    // The frame takes 530 - 522 = 8 pixels of the width and 418 - 391 = 27 of the height.
    EXPECT_EQ(viewer->centralWidget()->size(), QSize(522, 391)); // 530 x 418 less its frame
    // Differing limits leave the user room to resize, unlike the About window below, where they
    // are equal.
    EXPECT_NE(viewer->minimumSize(), viewer->maximumSize());
    EXPECT_TRUE(viewer->windowFlags() & Qt::WindowMaximizeButtonHint);

    QMainWindow* about = ui->window("Form3");
    EXPECT_EQ(about->frameGeometry().topLeft(), QPoint(279, 238));
    EXPECT_EQ(about->centralWidget()->size(), QSize(353, 349));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(QtRealised, ViewerControlsKeepTheirPlaceWhenResized) {
    // Larger than the designed client area of 522 x 391 in both directions, so a control that
    // stretched or moved with the window would show it.
    ui->window("Form2")->resize(700, 600);
    EXPECT_EQ(ui->widget("Form2", "Memo1")->geometry(), QRect(8, 8, 505, 345));
    EXPECT_EQ(ui->widget("Form2", "Button1")->geometry(), QRect(224, 360, 75, 25));
}

TEST_F(QtRealised, PicturesAreTheirBitmapsFromTheTopLeftOrCentred) {
    auto* emblem = widget<QLabel>("Form1", "Image1");
    // The bitmap is exactly as large as its label in the table of places, 125 x 132, so centring
    // it leaves no margin.
    EXPECT_EQ(emblem->pixmap().size(), QSize(125, 132));
    EXPECT_EQ(emblem->alignment(), Qt::AlignCenter);
    auto* about = widget<QLabel>("Form3", "Image1");
    // One pixel smaller each way than its 339 x 300 label. Unscaled and aligned to the top left,
    // it leaves a strip one pixel wide at the right and the bottom.
    EXPECT_EQ(about->pixmap().size(), QSize(338, 299));
    EXPECT_EQ(about->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(about->hasScaledContents());
}

TEST_F(QtRealised, BevelsAreSunkenBoxes) {
    for (const char* name : {"Bevel1", "Bevel2", "Bevel3"}) {
        auto* bevel = widget<QFrame>("Form1", name);
        EXPECT_EQ(bevel->frameShape(), QFrame::Box) << name;
        EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken) << name;
    }
}

TEST_F(QtRealised, FontsColoursAndTheWindowColour) {
    QMainWindow* main = ui->window("Form1");
    EXPECT_EQ(main->font().pixelSize(), 11);
    // This label has a larger font of its own, while the edit and the memo have the same 11 pixels
    // as the main window.
    EXPECT_EQ(widget<QLabel>("Form1", "Label3")->font().pixelSize(), 16);
    EXPECT_EQ(widget<QLineEdit>("Form1", "PasswordEdit")->font().pixelSize(), 11);
    EXPECT_EQ(widget<QPlainTextEdit>("Form2", "Memo1")->font().pixelSize(), 11);
    auto* fileLabel = widget<QLabel>("Form1", "FileLabel");
    EXPECT_EQ(fileLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(fileLabel->wordWrap());
    // The window's background must match the button face, so the two palette roles are compared
    // with each other rather than with a fixed colour, which depends on the desktop's theme.
    EXPECT_EQ(main->palette().color(QPalette::Window), main->palette().color(QPalette::Button));
}

TEST_F(QtRealised, PasswordEditsShowStars) {
    for (const char* name : {"PasswordEdit", "ConfirmEdit"}) {
        auto* edit = widget<QLineEdit>("Form1", name);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name;
        // The character comes from the style, not from the edit. Passing the edit lets a style
        // that answers differently for single widgets give the one this edit really shows.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit),
                  '*')
            << name;
        EXPECT_EQ(edit->maxLength(), 32767) << name; // Qt's own, no limit of ours
    }
}

TEST_F(QtRealised, MemoScrollsVerticallyAndWrapsWords) {
    auto* memo = widget<QPlainTextEdit>("Form2", "Memo1");
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // No file has been loaded yet, so the memo still holds the text it was designed with.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Memo1"));
    EXPECT_FALSE(memo->isReadOnly());
}

TEST_F(QtRealised, TabKeyWalksTheDesignedOrderFromEncryptBtn) {
    // The first button is repeated at the end, so the seventh Tab must wrap round to it.
    const std::vector<std::string> order{"EncryptBtn",   "DecryptBtn",  "OpenFileBtn",
                                         "PasswordEdit", "ConfirmEdit", "CloseButton",
                                         "Button1",      "EncryptBtn"};
    // An assertion, since each step below is counted from this starting point and would mean
    // nothing from another one.
    ASSERT_EQ(QApplication::focusWidget(), ui->widget("Form1", order[0]));
    for (size_t i = 1; i < order.size(); ++i) {
        // The key goes to whichever widget has the focus now, not to the expected one, so a wrong
        // step carries on into the following comparisons.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui->widget("Form1", order[i])) << order[i];
    }
}

TEST_F(QtRealised, AccessKeyClicksItsButton) {
    // Set before the key press, so that the dialog the button opens is cancelled instead of
    // waiting for a user.
    ui->cancelFileDialog();
    // The "&" stands before the P, which makes Alt+P the button's access key.
    QTest::keyClick(ui->window("Form1"), Qt::Key_P, Qt::AltModifier); // "&Procházet ..."
    // A mnemonic clicks the button after showing it pressed for a moment.
    EXPECT_TRUE(QTest::qWaitFor([] { return vcl::DialogSeam::fileDialogRuns().size() == 1; }));
}

// A button's caption as drawn: its access key's "&" is not shown.
QString shownCaption(const QPushButton& button) {
    QString text = button.text();
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace("&&", "&");
}

// Whether the widget shows its whole text: a button's within the room its
// style leaves for it, a label's and an edit's within the widget, and each
// row of a list, scrolled to if it is wider.
void expectTextWhole(QWidget& widget, const std::string& name) {
    const QFontMetrics metrics(widget.font());
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(metrics.horizontalAdvance(shownCaption(*button)), room.width()) << name;
        EXPECT_LE(metrics.height(), room.height()) << name;
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << name;
        EXPECT_GE(label->height(), metrics.height()) << name;
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        EXPECT_GE(edit->height(), edit->minimumSizeHint().height()) << name;
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        const QScrollBar* bar = list->horizontalScrollBar();
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            EXPECT_GE(row.width(), metrics.horizontalAdvance(list->item(i)->text())) << name;
            EXPECT_GE(row.height(), metrics.height()) << name;
            EXPECT_GE(bar->maximum() + list->viewport()->width(), row.right() + 1) << name;
        }
    }
}

// The keys window shows every caption and item whole (a long item scrolled
// to), each control inside the window and clear of the others; run at
// scale 1 and 1.5.
TEST_F(QtRealised, KeysWindowShowsEveryTextWholeAndApart) {
    ui->chooseMenu("Kle1");
    ASSERT_TRUE(ui->visible("Form5"));
    // A post-quantum key is some 1,950 letters long.
    Form5->RecipientsList->Items->Add("age1pq1" + std::string(1950, 'q'));
    Form5->IdentitiesList->Items->Add(
        "/home/jana.novakova/Dokumenty/Velmi dlouhá složka s klíči/a ještě jedna/zuno-klíč.txt");
    const QRect client = ui->window("Form5")->centralWidget()->rect();
    std::vector<std::pair<std::string, QRect>> placed;
    for (const vcl::TComponent* component : Form5->components()) {
        if (!dynamic_cast<const vcl::TControl*>(component)) {
            continue;
        }
        const std::string& name = component->Name;
        QWidget* widget = ui->widget("Form5", name);
        ASSERT_NE(widget, nullptr) << name;
        const QRect place = widget->geometry();
        EXPECT_TRUE(client.contains(place)) << name;
        for (const auto& [other, its] : placed) {
            EXPECT_FALSE(place.intersects(its)) << name << " over " << other;
        }
        placed.emplace_back(name, place);
        expectTextWhole(*widget, name);
    }
}

// The format line beside the file holds each format's words whole, at
// either scale.
TEST_F(QtRealised, FormatLineHoldsEachFormatsWords) {
    for (const char* item : {"ifrovatdoformtukryprostarverzeslabochrana1", "ifrovatproklepjemcage1",
                             "ifrovatdoformtuagesilnochrana1"}) {
        ui->chooseMenu(item);
        expectTextWhole(*widget<QLabel>("Form1", "FormatLabel"), item);
    }
}

// The cursor says whether the main window takes a drag: a file yes, a
// folder (first) no; the other windows take none, and no edit types the
// file's address into itself.
TEST_F(QtRealised, MainWindowTakesDraggedFilesButNoFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string file = (folder / "zuno-qt-drag.txt").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the drag.
    std::ofstream(file) << "x";
    EXPECT_TRUE(ui->window("Form1")->acceptDrops());
    EXPECT_FALSE(ui->window("Form2")->acceptDrops());
    EXPECT_TRUE(ui->dragEntered({file}));
    // The first name decides: a file followed by a folder is taken, and the same two in the other
    // order are refused.
    EXPECT_TRUE(ui->dragEntered({file, folder.string()}));
    EXPECT_FALSE(ui->dragEntered({folder.string(), file}));
    // An edit that accepted drops would get the drag itself; as it doesn't, Qt offers the drag to
    // the window around it.
    EXPECT_FALSE(ui->widget("Form1", "PasswordEdit")->acceptDrops());
    // The checks above are expectations, not assertions, so a failed one still lets the test reach
    // this and remove the file.
    std::filesystem::remove(file);
}

} // namespace
