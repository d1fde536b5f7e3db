// The real open-file dialog and message boxes as the backend sets them up.
#include "qt_fixture.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>

namespace {

TEST_F(QtRealised, FileDialogOpensAnyNameWithTheDesignedFilters) {
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    ASSERT_EQ(ui->fileDialogs().size(), 1u);
    const vcl::qt::SeenFileDialog& seen = ui->fileDialogs()[0];
    EXPECT_EQ(seen.fileMode, static_cast<int>(QFileDialog::AnyFile));
    EXPECT_EQ(seen.acceptMode, static_cast<int>(QFileDialog::AcceptOpen));
    EXPECT_EQ(seen.shownFilters, QStringList({QStringLiteral("Textové soubory (*.txt)"),
                                              QStringLiteral("Zašifrované soubory (*.kry)"),
                                              QStringLiteral("Dešifrované soubory (*.dec)"),
                                              QStringLiteral("Všechny soubory (*.*)")}));
    EXPECT_EQ(seen.initialFilterIndex, 1);
}

// The filter that the user picks is where the next opening starts.
TEST_F(QtRealised, FileDialogRemembersTheChosenFilter) {
    const auto file = std::filesystem::temp_directory_path() / "zuno-qt-filter.kry";
    std::ofstream(file) << "x";
    vcl::qt::testBackend().setModalHooks({{}, [&file](QFileDialog& dialog) {
                                              dialog.selectNameFilter(dialog.nameFilters()[1]);
                                              dialog.selectFile(
                                                  QString::fromStdString(file.string()));
                                              static_cast<QDialog&>(dialog).accept();
                                          }});
    ui->click("Form1", "OpenFileBtn");
    int reopenedWith = 0;
    QString reopenedName;
    vcl::qt::testBackend().setModalHooks(
        {{}, [&](QFileDialog& dialog) {
             // The dialog names the filter as shown, without its patterns.
             reopenedWith = static_cast<int>(dialog.nameFilters().indexOf(
                                dialog.selectedNameFilter() + QStringLiteral(" (*.kry)"))) +
                            1;
             reopenedName = dialog.selectedFiles().value(0);
             dialog.reject();
         }});
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), file.string());
    EXPECT_EQ(reopenedWith, 2);
    EXPECT_EQ(reopenedName.toStdString(), file.string());
    std::filesystem::remove(file);
}

// Qt's own texts are Czech whatever the locale (the tests run in C.UTF-8).
TEST_F(QtRealised, FileDialogSpeaksCzech) {
    QString lookIn;
    QStringList buttons;
    vcl::qt::testBackend().setModalHooks(
        {{}, [&](QFileDialog& dialog) {
             if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
                 lookIn = label->text();
             }
             for (const auto* button : dialog.findChildren<QPushButton*>()) {
                 buttons << button->text();
             }
             dialog.reject();
         }});
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(lookIn, QStringLiteral("Hledat v:"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Otevřít"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Zrušit"))) << buttons.join('|').toStdString();
}

TEST_F(QtRealised, MessageBoxIsModalToTheMainWindowWithOneOkButton) {
    ui->click("Form1", "Button1");
    ASSERT_EQ(ui->boxes().size(), 1u);
    const vcl::qt::SeenBox& box = ui->boxes()[0];
    EXPECT_EQ(box.parent, ui->window("Form1"));
    EXPECT_EQ(box.modality, Qt::WindowModal);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.message.flags, 0x10u);
    EXPECT_EQ(box.message.caption, "Chyba");
    EXPECT_EQ(box.message.owner, "Form1");
}

TEST_F(QtRealised, ErrorBoxIsCaptionedWithTheApplicationTitle) {
    ui->answerFileDialog("/nonexistent/zuno/neni.txt");
    ui->click("Form1", "OpenFileBtn");
    ui->click("Form1", "Button1");
    ASSERT_EQ(ui->boxes().size(), 1u);
    const vcl::qt::SeenBox& box = ui->boxes()[0];
    EXPECT_TRUE(box.message.errorBox);
    EXPECT_EQ(box.message.caption, ui->applicationTitle());
    EXPECT_EQ(box.message.caption, "vcl_qt_test");
    EXPECT_EQ(box.message.text, "Cannot open file /nonexistent/zuno/neni.txt");
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.message.flags, 0x10u);
}

} // namespace
