// The start-up: the forms in their order, and what becomes of an
// exception that escapes it.
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "vcl/recording_backend.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Runs the whole program entry, zunoMain, against a recording backend instead of a real window
// system, and checks the backend's log and the boxes shown. The application and dialog state are
// shared by all tests, so both are reset before each one. The backend is a member of the fixture
// and is detached in TearDown, before it is destroyed. Exceptions are raised from inside the run
// loop to see how the entry point ends.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->reset();
        DialogSeam::reset();
        backend.onlyProperty = Prop::Visible;
        setBackend(&backend);
    }
    void TearDown() override {
        Application->reset();
        setBackend(nullptr);
    }
    test::RecordingBackend backend;
};

TEST_F(StartUp, CreatesTheFormsFirstIsMainThenRunsLoop) {
    EXPECT_EQ(zunoMain(), 0);
    EXPECT_EQ(Application->MainForm, Form1);
    EXPECT_TRUE(Form1->Visible.get());
    EXPECT_FALSE(Form2->Visible.get());
    EXPECT_FALSE(Form3->Visible.get());
    EXPECT_FALSE(Form4->Visible.get());
    EXPECT_FALSE(Form5->Visible.get());
    // The order matters here: every form is realised before the main form changes, and the loop
    // runs last. With onlyProperty set to Visible, changes of other properties stay out of the
    // log.
    const std::vector<std::string> expected = {"realise Form1",
                                               "realise Form2",
                                               "realise Form3",
                                               "realise Form4",
                                               "realise Form5",
                                               "changed Form1 2",
                                               "run"};
    EXPECT_EQ(backend.log, expected);
}

// One way out of the run loop: what is thrown there, and the text the error box must then show.
struct Escape {
    const char* name;
    std::function<void()> raise;
    const char* shown;
};

class EscapingException : public StartUp, public ::testing::WithParamInterface<Escape> {};

TEST_P(EscapingException, IsShownWithTheTitleAndMainReturnsZero) {
    // The backend throws this from its run step, so the exception passes through the loop into
    // zunoMain, which must still return 0.
    backend.failInRun = GetParam().raise;
    EXPECT_EQ(zunoMain(), 0);
    // The count is asserted first because the next line takes the first box.
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    const ShownBox& box = DialogSeam::boxes()[0];
    EXPECT_TRUE(box.errorBox);
    EXPECT_EQ(box.text, GetParam().shown);
    EXPECT_EQ(box.caption, Application->Title);
    EXPECT_EQ(backend.log.back(),
              "error " + std::string(GetParam().shown) + " | " + Application->Title);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EscapingException,
    ::testing::Values(Escape{"FrameworkException", [] { throw Exception("Out of resources"); },
                             "Out of resources"},
                      Escape{"FileOpenError", [] { throw EFOpenError("x.txt"); },
                             "Cannot open file x.txt"},
                      // Anything else becomes an Exception with an empty message.
                      Escape{"StandardException", [] { throw std::runtime_error("boom"); }, ""},
                      Escape{"AnyOtherValue", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, TitleIsTheExecutableNameByDefault) {
    EXPECT_FALSE(Application->Title.empty());
    EXPECT_EQ(Application->Title, titleFromExeName(Application->ExeName));
}

} // namespace
