// The list box, the read-only edit and the save dialog through each
// driver, on a form of their own beside the program's windows.
#include "support/widgets_form.h"
#include "ui_suite_fixture.h"

namespace {

// Checks the controls of one form from two sides: a test changes them directly through form and
// looks through ui, or acts through ui as a user would and reads the form back. SetUp runs the
// shared setup first and only then opens the form. The save dialog is scripted ahead, since its
// answers have to be queued before Execute asks for them.
class Controls : public UiSuite {
  protected:
    void SetUp() override {
        UiSuite::SetUp();
        form = WidgetsForm::open();
    }
    WidgetsForm* form = nullptr;
};

TEST_F(Controls, ListBoxShowsTheProgramsItemsAtOnce) {
    EXPECT_EQ(ui->items("Widgets", "List"), (std::vector<std::string>{"age1first", "klíč"}));
    EXPECT_EQ(ui->itemIndex("Widgets", "List"), -1);
    // The new item goes last and the deletion takes the first, which leaves the old second item at
    // index 0.
    form->List->Items->Add("age1third");
    form->List->Items->Delete(0);
    EXPECT_EQ(ui->items("Widgets", "List"), (std::vector<std::string>{"klíč", "age1third"}));
    form->List->Items->Clear();
    EXPECT_TRUE(ui->items("Widgets", "List").empty());
}

TEST_F(Controls, SelectionGoesBothWaysAndOnlyTheUsersClicksTell) {
    form->List->ItemIndex = 1;
    EXPECT_EQ(ui->itemIndex("Widgets", "List"), 1);
    ui->selectItem("Widgets", "List", 0);
    EXPECT_EQ(form->List->ItemIndex.get(), 0);
    EXPECT_EQ(ui->itemIndex("Widgets", "List"), 0);
    EXPECT_EQ(form->clicks, std::vector<int>{0});
    form->List->Enabled = false;
    // A disabled list ignores the user, so the index stays 0 and no click is recorded.
    ui->selectItem("Widgets", "List", 1);
    EXPECT_EQ(ui->itemIndex("Widgets", "List"), 0);
    form->List->Enabled = true;
    form->List->Items->Delete(0); // the selected item goes, and the selection
    EXPECT_EQ(ui->itemIndex("Widgets", "List"), -1);
    // Still the one click from selectItem: neither setting ItemIndex nor deleting the item counts
    // as the user's.
    EXPECT_EQ(form->clicks, std::vector<int>{0});
}

TEST_F(Controls, ReadOnlyEditKeepsItsTextUntilMadeWritable) {
    EXPECT_TRUE(ui->readOnly("Widgets", "Key"));
    EXPECT_FALSE(ui->readOnly("Widgets", "Typed"));
    ui->typeIn("Widgets", "Key", "x");
    EXPECT_EQ(ui->text("Widgets", "Key"), "age1pq1public");
    EXPECT_EQ(form->Key->Text.get(), "age1pq1public");
    form->Key->ReadOnly = false;
    EXPECT_FALSE(ui->readOnly("Widgets", "Key"));
    ui->typeIn("Widgets", "Key", "age1žluť");
    EXPECT_EQ(form->Key->Text.get(), "age1žluť");
}

// An answer naming an existing file stands for the user's yes to
// replacing it: no prompt waits.
TEST_F(Controls, SaveDialogTakesTheQueuedAnswerOrCancels) {
    write("existing.txt", "old");
    // Answers are used in order: the first Execute gets this name, the second the cancel.
    ui->answerFileDialog(path("existing.txt"));
    ui->cancelFileDialog();
    form->Save->FileName = path("new.txt");
    EXPECT_TRUE(form->Save->Execute());
    EXPECT_TRUE(ui->lastDialogSaves());
    EXPECT_EQ(ui->lastDialogInitialName(), path("new.txt"));
    EXPECT_EQ(form->Save->FileName, path("existing.txt"));
    EXPECT_FALSE(form->Save->Execute());
    // A cancelled dialog leaves FileName as the last accepted answer set it.
    EXPECT_EQ(form->Save->FileName, path("existing.txt"));
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_FALSE(ui->lastDialogSaves());
}

} // namespace
