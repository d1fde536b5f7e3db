// The real open-file dialog and message boxes as the backend sets them up.
#include "qt_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/every_message.h"
#include "ui/Unit1.h"
#include "vcl/qt/qt_text.h"

#include <filesystem>
#include <fstream>

namespace {

using vcl::DialogSeam;
using vcl::qt::OnNextModal;

// The backend leaves the real dialog or box to the test's user.
class QtModal : public QtRealised {
  protected:
    // Attended mode is switched on after the fixture's own set-up, so it holds for the whole test
    // body. From then on each test has to see its window closed, either by arming an OnNextModal
    // or by queueing an answer in DialogSeam before the click.
    void SetUp() override {
        QtRealised::SetUp();
        DialogSeam::setUnattended(false);
    }
};

// qobject_cast gives null for a window of another class; throwing then lets callers use the
// reference without a check of their own.
QFileDialog& fileDialog(QWidget& shown) {
    auto* dialog = qobject_cast<QFileDialog*>(&shown);
    if (!dialog) {
        throw std::runtime_error("the modal window is no file dialog");
    }
    return *dialog;
}

QMessageBox& messageBox(QWidget& shown) {
    auto* box = qobject_cast<QMessageBox*>(&shown);
    if (!box) {
        throw std::runtime_error("the modal window is no message box");
    }
    return *box;
}

// Which filter the dialog shows selected, from 1; it may name it with or
// without its patterns.
int selectedFilter(const QFileDialog& dialog) {
    // Names can contain parentheses themselves. For the filter "Textové soubory (*.txt) (*.txt)"
    // the dialog may report just "Textové soubory (*.txt)"; adding " (" to that still matches the
    // start of the full entry. The added " (" also keeps a name from matching a longer one that
    // merely begins with the same letters.
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
            return static_cast<int>(i) + 1;
        }
    }
    // Zero lies outside the range counted from 1, so an unknown filter cannot pass for a real one
    // in the tests' comparisons.
    return 0;
}

TEST_F(QtModal, FileDialogOpensAnyNameWithTheDesignedFilters) {
    QFileDialog::FileMode mode = QFileDialog::Directory;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptSave;
    int selected = 0;
    QStringList shownFilters; // as the dialog's filter box lists them
    OnNextModal user([&](QWidget& shown) {
        QFileDialog& dialog = fileDialog(shown);
        mode = dialog.fileMode();
        accept = dialog.acceptMode();
        selected = selectedFilter(dialog);
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i) {
                shownFilters << types->itemText(i);
            }
        }
        dialog.reject();
    });
    ui->click("Form1", "OpenFileBtn");
    ASSERT_TRUE(user.acted());
    EXPECT_EQ(mode, QFileDialog::AnyFile);
    EXPECT_EQ(accept, QFileDialog::AcceptOpen);
    EXPECT_EQ(shownFilters, QStringList({QStringLiteral("Textové soubory (*.txt)"),
                                         QStringLiteral("Zašifrované soubory (*.kry)"),
                                         QStringLiteral("Dešifrované soubory (*.dec)"),
                                         QStringLiteral("Všechny soubory (*.*)"),
                                         QStringLiteral("Soubory age (*.age)"),
                                         QStringLiteral("Zašifrované soubory (*.kry; *.age)")}));
    EXPECT_EQ(selected, 1);
}

// The filter and name given in the real dialog are where the next opening
// starts.
TEST_F(QtModal, FileDialogRemembersTheChosenFilter) {
    const auto file = std::filesystem::temp_directory_path() / "zuno-qt-filter.kry";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the dialog is asked for it.
    std::ofstream(file) << "x";
    // Index 2 is the .kry filter, counted from 1. A fresh dialog starts at 1, so finding 2 on
    // reopening can only come from this answer.
    DialogSeam::answerNextFileDialog(file.string(), 2);
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), file.string());
    int reopenedWith = 0;
    QString reopenedName;
    // Armed after the first click, so it meets the second dialog; the first was closed by the
    // queued answer.
    OnNextModal user([&](QWidget& shown) {
        QFileDialog& dialog = fileDialog(shown);
        reopenedWith = selectedFilter(dialog);
        // value(0) yields an empty string when nothing is selected, where indexing an empty list
        // would be invalid.
        reopenedName = dialog.selectedFiles().value(0);
        dialog.reject();
    });
    ui->click("Form1", "OpenFileBtn");
    ASSERT_TRUE(user.acted());
    EXPECT_EQ(reopenedWith, 2);
    EXPECT_EQ(reopenedName.toStdString(), file.string());
    std::filesystem::remove(file);
}

// The dialog opens a folder instead of taking it; the answer ends there.
TEST_F(QtRealised, FileDialogAnsweredWithAFolderEndsAsCancelled) {
    const std::string before = ui->caption("Form1", "FileLabel");
    DialogSeam::answerNextFileDialog(std::filesystem::temp_directory_path().string());
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), before);
    // The answer must be used up although no file was taken; left in the queue, it would go to the
    // next dialog opened.
    EXPECT_EQ(DialogSeam::pendingFileDialogAnswers(), 0u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Qt's own texts are Czech whatever the locale (the tests run in C.UTF-8).
TEST_F(QtModal, FileDialogSpeaksCzech) {
    QString lookIn;
    QStringList buttons;
    OnNextModal user([&](QWidget& shown) {
        QFileDialog& dialog = fileDialog(shown);
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
            lookIn = label->text();
        }
        for (const auto* button : dialog.findChildren<QPushButton*>()) {
            buttons << button->text();
        }
        dialog.reject();
    });
    ui->click("Form1", "OpenFileBtn");
    // No separate check that the callback ran is needed: without it the label text and the button
    // list stay empty and these checks fail.
    EXPECT_EQ(lookIn, QStringLiteral("Hledat v:"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Otevřít"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Zrušit"))) << buttons.join('|').toStdString();
}

// A box as the user saw it, closed with its OK button.
struct RealBox {
    // Kept to compare its identity with the main window; the tests never reach through it.
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The callback writes through the reference, so the RealBox must outlive the returned object. The
// callers therefore declare it first.
OnNextModal closedByOk(RealBox& seen) {
    return OnNextModal([&seen](QWidget& shown) {
        QMessageBox& box = messageBox(shown);
        // Everything is read before the click, since the click closes the box.
        seen = {box.parentWidget(), box.windowModality(), box.standardButtons(), box.icon()};
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
}

TEST_F(QtModal, MessageBoxIsModalToTheMainWindowWithOneOkButton) {
    RealBox seen;
    const OnNextModal user = closedByOk(seen);
    ui->click("Form1", "Button1");
    ASSERT_TRUE(user.acted());
    // This box blocks only the window it belongs to, hence WindowModal with Form1 as parent; the
    // framework's error box in the next test is modal to the whole application.
    EXPECT_EQ(seen.parent, ui->window("Form1"));
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    const vcl::ShownBox& box = DialogSeam::boxes()[0];
    EXPECT_EQ(box.flags, 0x10u);
    EXPECT_EQ(box.onScreenCaption, "Chyba");
    ASSERT_NE(box.owner, nullptr);
    EXPECT_EQ(box.owner->Name, "Form1");
}

TEST_F(QtModal, ErrorBoxIsCaptionedWithTheApplicationTitle) {
    // The dialog accepts a name that does not exist. The error comes only when Button1 tries to
    // read the file, so the reader of the box is armed between the two clicks.
    DialogSeam::answerNextFileDialog("/nonexistent/zuno/neni.txt");
    ui->click("Form1", "OpenFileBtn");
    RealBox seen;
    const OnNextModal user = closedByOk(seen);
    ui->click("Form1", "Button1");
    ASSERT_TRUE(user.acted());
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    const vcl::ShownBox& box = DialogSeam::boxes()[0];
    EXPECT_TRUE(box.errorBox);
    EXPECT_EQ(box.onScreenCaption, ui->applicationTitle());
    // The literal is checked as well, so that two equally wrong or empty titles cannot agree with
    // each other.
    EXPECT_EQ(box.onScreenCaption, "vcl_qt_test");
    EXPECT_EQ(box.onScreenText, "Cannot open file /nonexistent/zuno/neni.txt");
    EXPECT_EQ(box.flags, 0x10u);
}

// A title bar elides a caption wider than its window.
TEST_F(QtModal, MessageBoxIsWideEnoughForItsCaption) {
    const QString caption = QStringLiteral(" Chyba souboru! Soubor je příliš velký k zobrazení");
    int width = 0;
    const OnNextModal user([&width](QWidget& shown) {
        width = shown.width();
        QTest::mouseClick(messageBox(shown).button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The caption as designed texts are stored, in Windows-1250.
    vcl::Application->deliver([] {
        // The text is a single letter, so the width measured has to come from the caption and not
        // from the message. The bytes F8, ED, 9A and FD are ř, í, š and ý of the caption above.
        vcl::MessageBox(Form1, "x",
                        " Chyba souboru! Soubor je p\xf8\xedli\x9a velk\xfd k zobrazen\xed", 0x10);
    });
    ASSERT_TRUE(user.acted());
    // Measured in bold, with 100 pixels on top, so the box must be clearly wider than the bare
    // caption.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(caption) + 100);
}

// Every box the windows show holds its text whole, on the screen, and a
// line of its own (a command) unbroken; run at 96 and at 144 dpi.
TEST_F(QtModal, EveryMessageFitsItsBox) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (const ui::Message& message : everyMessage()) {
        const QString text = vcl::qt::toQt(message.text);
        SCOPED_TRACE(text.toStdString());
        const OnNextModal user([&](QWidget& shown) {
            QMessageBox& box = messageBox(shown);
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), text);
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_TRUE(box.rect().contains(label->geometry()));
            EXPECT_LE(box.frameGeometry().width(), screen.width());
            const QFontMetrics metrics(label->font());
            const QStringList lines = text.split('\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                EXPECT_LE(metrics.horizontalAdvance(lines[i]), label->contentsRect().width());
            }
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        vcl::Application->deliver(
            [&message] { vcl::MessageBox(Form1, message.text, message.caption, 0x10); });
        ASSERT_TRUE(user.acted());
    }
}

// Unattended, the backend closes the box once it has noted what it showed.
TEST_F(QtRealised, UnattendedBoxIsClosedAndNoted) {
    // Nobody is armed to press OK here; if click() returns and no modal window is left, the
    // backend closed the box itself.
    ui->click("Form1", "Button1");
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    EXPECT_EQ(DialogSeam::boxes()[0].onScreenCaption, "Chyba");
    EXPECT_FALSE(DialogSeam::boxes()[0].onScreenText.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
