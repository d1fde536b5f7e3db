// The list box, the read-only edit and the save dialog on real widgets.
#include "qt_fixture.h"
#include "support/widgets_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QListWidget>
#include <QTest>

namespace {

using vcl::DialogSeam;
using vcl::qt::OnNextModal;

// Runs real Qt controls and the save dialog against the components of WidgetsForm. SetUp lets the
// base fixture prepare `ui` first, then opens the form, waits until its window is exposed and asks
// for activation, since some tests send keys to a focused widget. The tests act on a widget or a
// component and check what the user or the program then sees.
class QtWidgets : public QtRealised {
  protected:
    void SetUp() override {
        QtRealised::SetUp();
        form = WidgetsForm::open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->window("Widgets")));
        ui->window("Widgets")->activateWindow();
    }
    WidgetsForm* form = nullptr;
};

// Arrow keys choose as a click does; a designed Windows-1250 item shows in
// its letters.
TEST_F(QtWidgets, KeysSelectAndDesignedTextsShowInTheirLetters) {
    form->List->Items->Add("\x8e"
                           "lu\x9d");
    auto* list = widget<QListWidget>("Widgets", "List");
    list->setFocus();
    // Setting the index from code does not count as a click: `clicks` holds only rows 1 and 2,
    // reached by the two key presses.
    form->List->ItemIndex = 0;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form->List->ItemIndex.get(), 2);
    EXPECT_EQ(form->clicks, (std::vector<int>{1, 2}));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral(u"Žluť"));
}

TEST_F(QtWidgets, ReadOnlyEditCopiesItsText) {
    auto* key = widget<QLineEdit>("Widgets", "Key");
    key->setFocus();
    QTest::keyClick(key, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(key, Qt::Key_C, Qt::ControlModifier);
    // With the whole text still selected, this key would empty an editable field.
    QTest::keyClick(key, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("age1pq1public"));
    EXPECT_EQ(key->text(), QStringLiteral("age1pq1public"));
}

struct SaveCase {
    const char* name;
    bool overwritePrompt;
};

class QtSaveDialog : public QtWidgets, public ::testing::WithParamInterface<SaveCase> {};

// The real dialog saves, with the designed filters, and asks before a file
// is replaced only when the options say so.
TEST_P(QtSaveDialog, OpensForSavingAsTheOptionsSay) {
    DialogSeam::setUnattended(false);
    if (!GetParam().overwritePrompt) {
        form->Save->Options &= ~vcl::ofOverwritePrompt;
    }
    form->Save->FilterIndex = 2;
    // Starts from the opposite of the expected value, so the check cannot pass unless the dialog
    // was read.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirms = false;
    QString filter;
    // Must exist before Execute(), which blocks while the dialog is open. The callback records the
    // dialog's state and then rejects it, which makes Execute() return false.
    OnNextModal user([&](QWidget& shown) {
        auto& dialog = dynamic_cast<QFileDialog&>(shown);
        mode = dialog.acceptMode();
        // Qt's option is the negative one, hence the inversion.
        confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        filter = dialog.selectedNameFilter();
        dialog.reject();
    });
    EXPECT_FALSE(form->Save->Execute());
    ASSERT_TRUE(user.acted());
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(confirms, GetParam().overwritePrompt);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All"))) << filter.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, QtSaveDialog,
                         ::testing::Values(SaveCase{"Prompt", true}, SaveCase{"NoPrompt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name typed without an extension gets the default one.
TEST_F(QtWidgets, SaveDialogAddsTheDefaultExtension) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    form->Save->DefaultExt = "txt";
    // Takes the place of the user's answer; the name has no extension, so .txt is added.
    DialogSeam::answerNextFileDialog(folder + "/zuno-klic");
    ASSERT_TRUE(form->Save->Execute());
    EXPECT_EQ(form->Save->FileName, folder + "/zuno-klic.txt");
}

} // namespace
