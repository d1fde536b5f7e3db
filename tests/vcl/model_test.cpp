// The layer's model: properties, ownership, forms, the application object
// and the dialog seam.
#include "recording_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vcl {
namespace {

// Application and DialogSeam are shared by the whole test program. Both are reset before and after
// each test, so queued answers, recorded boxes and switches don't pass from one test to the next.
class Model : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->reset();
        DialogSeam::reset();
        setBackend(&backend);
    }
    void TearDown() override {
        Application->reset();
        setBackend(nullptr);
        DialogSeam::reset();
    }
    // The first form made after a reset becomes the main form, so the order of calls matters to
    // the tests. The name is set only after creation; the backend's log shows it.
    TForm* form(const char* name) {
        TForm* created = nullptr;
        Application->CreateForm(created);
        created->Name = name;
        return created;
    }
    test::RecordingBackend backend;
};

// Three writes leave one entry: the first assignment changes the value, the second repeats it, and
// store changes it without telling the backend.
TEST_F(Model, PropertyTellsTheBackendOnlyOfRealChanges) {
    TForm* main = form("Main");
    auto* label = new TLabel(main);
    label->Name = "L";
    backend.log.clear();
    label->Caption = "a";
    label->Caption = "a";
    label->Caption.store("b");
    EXPECT_EQ(label->Caption.get(), "b");
    EXPECT_EQ(backend.log, std::vector<std::string>{"changed L 0"});
}

// The backend may show edits the model does not know of yet: a file the
// model already holds still reaches it.
TEST_F(Model, LoadingTheMemoTellsTheBackendEvenOfTheSameText) {
    TForm* main = form("Main");
    auto* memo = new TMemo(main);
    memo->Name = "M";
    const auto file = std::filesystem::temp_directory_path() / "zuno-model-same.txt";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before LoadFromFile reads them.
    std::ofstream(file, std::ios::binary) << "same";
    // Puts the text into the model silently, so that both calls below set a value it already
    // holds. Each must still log its own entry.
    memo->Text.store("same");
    backend.log.clear();
    memo->Lines->LoadFromFile(file.string());
    memo->Lines->setText("same");
    std::filesystem::remove(file);
    EXPECT_EQ(memo->Lines->Text(), "same");
    EXPECT_EQ(backend.log, (std::vector<std::string>{"changed M 1", "changed M 1"}));
}

// Main is made first only so that Other isn't the main form. A new form starts hidden: setting
// false logs nothing, and setting true twice logs once.
TEST_F(Model, SettingVisibleToItsValueChangesNothing) {
    TForm* other = form("Main");
    other = form("Other");
    backend.log.clear();
    other->Visible = false;
    EXPECT_TRUE(backend.log.empty());
    other->Visible = true;
    other->Visible = true;
    EXPECT_EQ(backend.log, std::vector<std::string>{"changed Other 2"});
}

// Run shows the main form and returns here, so the test can go on to close the forms itself.
// Closing another form only hides it; closing the main one sets Terminated and tells the backend
// last.
TEST_F(Model, FirstFormIsMainAndClosingItTerminates) {
    TForm* main = form("Main");
    TForm* other = form("Other");
    EXPECT_EQ(Application->MainForm, main);
    Application->Run();
    EXPECT_TRUE(main->Visible.get());
    other->Visible = true;
    other->Close();
    EXPECT_FALSE(other->Visible.get());
    EXPECT_FALSE(Application->Terminated);
    main->Close();
    EXPECT_TRUE(Application->Terminated);
    EXPECT_EQ(backend.log.back(), "terminate");
}

TEST_F(Model, OwnerDestroysItsComponentsLastFirst) {
    std::vector<std::string> order;
    struct Noted : TComponent {
        Noted(TComponent* owner, std::vector<std::string>& order, const char* name)
            : TComponent(owner), order_(order) {
            Name = name;
        }
        // Name belongs to the base class, which is destroyed after this body, so it can still be
        // read here. The vector is held by reference and must outlive the owner.
        ~Noted() override { order_.push_back(Name); }
        std::vector<std::string>& order_;
    };
    // Deleting b by hand notes it first and takes it off the owner's list, so the owner doesn't
    // delete it again. The owner then destroys c before a, which gives b, c, a.
    auto* owner = new TComponent(nullptr);
    new Noted(owner, order, "a");
    auto* b = new Noted(owner, order, "b");
    new Noted(owner, order, "c");
    EXPECT_EQ(owner->FindComponent("b"), b);
    delete b; // leaves its owner's list
    EXPECT_EQ(owner->FindComponent("b"), nullptr);
    delete owner;
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
}

// IsShortCut both answers and clicks. 16463 is 16384 for Ctrl plus 79 for the letter O, and the
// item is found although it sits one level down, under file. Alt+F4 matches no item, so it returns
// false and the count stays at 1.
TEST_F(Model, ShortCutClicksItsMenuItem) {
    TForm* main = form("Main");
    main->Menu = new TMainMenu(main);
    auto* file = new TMenuItem(main);
    auto* open = new TMenuItem(main);
    main->Menu->Items->Add(file);
    file->Add(open);
    open->ShortCut = scCtrl | 'O';
    int clicks = 0;
    struct Counter {
        int* clicks;
        void count(TObject*) { ++*clicks; }
    } counter{&clicks};
    open->OnClick = TNotifyEvent(&counter, &Counter::count);
    EXPECT_TRUE(main->IsShortCut(16463));
    EXPECT_FALSE(main->IsShortCut(scAlt | keyF4));
    EXPECT_EQ(clicks, 1);
}

// One exception to let escape and the text the error box must show for it.
struct Raise {
    const char* name;
    std::function<void()> raise;
    const char* shown;
};

class Delivery : public Model, public ::testing::WithParamInterface<Raise> {};

// deliver must return normally although the function throws. The box is recorded with the
// application's title as its caption, the backend is told of it, and the program isn't terminated.
TEST_P(Delivery, EscapingExceptionGoesToTheErrorBoxAndTheProgramGoesOn) {
    Application->Title = "Zuno";
    Application->deliver(GetParam().raise);
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    EXPECT_TRUE(DialogSeam::boxes()[0].errorBox);
    EXPECT_EQ(DialogSeam::boxes()[0].text, GetParam().shown);
    EXPECT_EQ(DialogSeam::boxes()[0].caption, "Zuno");
    EXPECT_EQ(DialogSeam::boxes()[0].flags, MB_ICONERROR);
    EXPECT_EQ(backend.log.back(), "error " + std::string(GetParam().shown) + " | Zuno");
    EXPECT_FALSE(Application->Terminated);
}

// EFOpenError is given only the file name and builds the sentence itself. A thrown int carries no
// text, so its box is empty but still appears.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Delivery,
    ::testing::Values(Raise{"Exception", [] { throw Exception("x"); }, "x"},
                      Raise{"FileOpen", [] { throw EFOpenError("/a b"); }, "Cannot open file /a b"},
                      Raise{"Standard", [] { throw std::runtime_error("r"); }, "r"},
                      Raise{"Other", [] { throw 1; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
    const char* path;
    const char* title;
};

class Title : public ::testing::TestWithParam<TitleCase> {};

TEST_P(Title, IsTheFileNameCutAtItsFirstDotRestLowerCase) {
    EXPECT_EQ(titleFromExeName(GetParam().path), GetParam().title);
}

// Both kinds of slash end the folder part. ZUNO.EXE keeps its capital first letter and gets the
// rest lowered, while zuno-qt keeps its small one. Project1.tar.exe is cut at the first dot, not
// the last, and a name that starts with a dot leaves nothing.
INSTANTIATE_TEST_SUITE_P(Paths, Title,
                         ::testing::Values(TitleCase{"C:\\Program Files\\ZUNO.EXE", "Zuno"},
                                           TitleCase{"/usr/bin/zuno-qt", "zuno-qt"},
                                           TitleCase{"Project1.tar.exe", "Project1"},
                                           TitleCase{"/opt/x/.hidden", ""}, TitleCase{"", ""}));

// The first run takes the queued name and filter 2, the second the cancellation. Cancelling leaves
// FileName alone, so the second run is recorded as opening on /a.txt with filter 2, the results of
// the first.
TEST_F(Model, OpenDialogTakesQueuedAnswersInOrderAndRemembersTheLastName) {
    TForm* main = form("Main");
    auto* dialog = new TOpenDialog(main);
    DialogSeam::answerNextFileDialog("/a.txt", 2);
    DialogSeam::cancelNextFileDialog();
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, "/a.txt");
    EXPECT_EQ(dialog->FilterIndex, 2);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, "/a.txt");
    ASSERT_EQ(DialogSeam::fileDialogRuns().size(), 2u);
    EXPECT_EQ(DialogSeam::fileDialogRuns()[1].initialFileName, "/a.txt");
    EXPECT_EQ(DialogSeam::fileDialogRuns()[1].initialFilterIndex, 2);
    EXPECT_EQ(DialogSeam::pendingFileDialogAnswers(), 0u);
}

// Who answers a file dialog, by the seam's switches and whether a backend
// is attached.
struct Answering {
    const char* name;
    // Leaves queued answers to the real dialog when a backend is attached; without one it makes no
    // difference.
    bool inRealDialogs;
    // Cancels instead of asking the user when nothing is queued, unless the real dialogs do the
    // answering.
    bool unattended;
    bool attached;
    bool queued; // an answer "/a.txt" waits
    bool backendAsked;
    bool confirmed;
    const char* fileName;
};

class DialogAnswer : public Model, public ::testing::WithParamInterface<Answering> {
  protected:
    // Runs the dialog from "/old" under the case's switches; the backend's
    // log keeps only what the run asked of it.
    void execute(TOpenDialog& dialog) {
        const Answering& the = GetParam();
        dialog.FileName = "/old";
        // Makes the recording backend confirm when asked; the cases then expect its /chosen rather
        // than the queued name.
        backend.dialogAnswer = true;
        DialogSeam::setAnswersInRealDialogs(the.inRealDialogs);
        DialogSeam::setUnattended(the.unattended);
        if (the.queued) {
            DialogSeam::answerNextFileDialog("/a.txt");
        }
        // Detached only now, since the form and the dialog were created with the backend in place.
        // TearDown clears the pointer again in any case.
        if (!the.attached) {
            setBackend(nullptr);
        }
        backend.log.clear();
        EXPECT_EQ(dialog.Execute(), the.confirmed);
        EXPECT_EQ(dialog.FileName, the.fileName);
    }
};

TEST_P(DialogAnswer, ComesFromTheQueueOrTheBackend) {
    const Answering& the = GetParam();
    auto* dialog = new TOpenDialog(form("Main"));
    execute(*dialog);
    // The comparison is itself the bool to check: the log must hold exactly this one request when
    // the backend is asked, and must differ from it otherwise.
    EXPECT_EQ(backend.log == std::vector<std::string>{"dialog /old"}, the.backendAsked);
    // An answer meant for the real dialog stays queued for the backend.
    EXPECT_EQ(DialogSeam::pendingFileDialogAnswers(), the.queued && the.backendAsked ? 1u : 0u);
    ASSERT_EQ(DialogSeam::fileDialogRuns().size(), 1u);
    EXPECT_EQ(DialogSeam::fileDialogRuns()[0].initialFileName, "/old");
    EXPECT_FALSE(DialogSeam::fileDialogRuns()[0].save);
}

// The save dialog answers by the same switches, through its own call.
TEST_P(DialogAnswer, SaveDialogComesFromTheSameQueue) {
    const Answering& the = GetParam();
    // Held through the base type so that execute can run it like an open dialog. The "save" entry
    // and the recorded save flag show that the derived dialog's own route was taken.
    TOpenDialog* dialog = new TSaveDialog(form("Main"));
    execute(*dialog);
    EXPECT_EQ(backend.log == std::vector<std::string>{"save /old"}, the.backendAsked);
    ASSERT_EQ(DialogSeam::fileDialogRuns().size(), 1u);
    EXPECT_TRUE(DialogSeam::fileDialogRuns()[0].save);
}

// The first case has an answer queued and real dialogs off, so the model takes /a.txt and the
// backend isn't asked. With real dialogs on, the same answer stays queued and the backend's
// /chosen wins. A cancelled run keeps /old.
INSTANTIATE_TEST_SUITE_P(
    Switches, DialogAnswer,
    ::testing::Values(
        Answering{"ModelGivesTheQueued", false, false, true, true, false, true, "/a.txt"},
        Answering{"ModelAsksTheUserWhenNoneQueued", false, false, true, false, true, true,
                  "/chosen"},
        Answering{"ModelCancelsUnattended", false, true, true, false, false, false, "/old"},
        Answering{"RealDialogGivesTheQueued", true, false, true, true, true, true, "/chosen"},
        Answering{"RealDialogShownUnattendedToo", true, true, true, false, true, true, "/chosen"},
        Answering{"HeadlessGivesTheQueued", true, false, false, true, false, true, "/a.txt"},
        Answering{"HeadlessCancelsWhenNoneQueued", false, false, false, false, false, false,
                  "/old"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Model, MessageBoxIsRecordedAndShown) {
    TForm* main = form("Main");
    EXPECT_EQ(MessageBox(main, "text", "caption", MB_ICONERROR), IDOK);
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    const ShownBox& box = DialogSeam::boxes()[0];
    EXPECT_EQ(box.owner, main);
    EXPECT_EQ(box.text, "text");
    EXPECT_EQ(box.caption, "caption");
    // The same value as MB_ICONERROR, written out to pin the flag's number.
    EXPECT_EQ(box.flags, 0x10u);
    EXPECT_FALSE(box.errorBox);
    // Filled in only by noteOnScreen, which nothing calls when no real window is shown.
    EXPECT_EQ(box.onScreenText, ""); // headless
    EXPECT_EQ(backend.log.back(), "box text");
}

// noteOnScreen writes to the newest box, so it has to be called after that box was recorded. Here
// the second gets the shown text while its own text stays "second", and the first stays empty.
TEST_F(Model, WhatTheRealWindowShowedAmendsTheLastBoxOnly) {
    DialogSeam::noteOnScreen("lost", "none"); // no box yet: nothing to amend
    TForm* main = form("Main");
    MessageBox(main, "first", "c", 0);
    MessageBox(main, "second", "c", 0);
    DialogSeam::noteOnScreen("druh\xc3\xbd", "C");
    const auto& boxes = DialogSeam::boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].onScreenText, "");
    EXPECT_EQ(boxes[1].onScreenText, "druh\xc3\xbd");
    EXPECT_EQ(boxes[1].onScreenCaption, "C");
    EXPECT_EQ(boxes[1].text, "second");
}

} // namespace
} // namespace vcl
