// The start-up: the forms in their order, and what becomes of an
// exception that escapes it.
#include "Project1.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A backend that logs what the model asks of it and can fail its loop.
class LoggingBackend : public Backend {
  public:
    std::vector<std::string> log;
    std::function<void()> failInRun;

    void realise(TForm& form) override { log.push_back("realise " + form.Name); }
    void release(TComponent&) override {}
    void changed(TComponent& component, Prop property) override {
        if (property == Prop::Visible) {
            log.push_back("visible " + component.Name);
        }
    }
    void run(TApplication&) override {
        log.push_back("run");
        if (failInRun) {
            failInRun();
        }
    }
    void terminate() override { log.push_back("terminate"); }
    bool executeOpenDialog(TOpenDialog&, const TForm*) override { return false; }
    void messageBox(const TForm*, const String&, const String&, unsigned) override {}
    void errorBox(const String& text, const String& caption) override {
        log.push_back("error " + text + " | " + caption);
    }
};

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->reset();
        DialogSeam::reset();
        setBackend(&backend);
    }
    void TearDown() override {
        Application->reset();
        setBackend(nullptr);
    }
    LoggingBackend backend;
};

TEST_F(StartUp, CreatesThreeFormsFirstIsMainThenRunsLoop) {
    EXPECT_EQ(zunoMain(), 0);
    EXPECT_EQ(Application->MainForm, Form1);
    EXPECT_TRUE(Form1->Visible.get());
    EXPECT_FALSE(Form2->Visible.get());
    EXPECT_FALSE(Form3->Visible.get());
    const std::vector<std::string> expected = {"realise Form1", "realise Form2", "realise Form3",
                                               "visible Form1", "run"};
    EXPECT_EQ(backend.log, expected);
}

struct Escape {
    const char* name;
    std::function<void()> raise;
    const char* shown;
};

class EscapingException : public StartUp, public ::testing::WithParamInterface<Escape> {};

TEST_P(EscapingException, IsShownWithTheTitleAndMainReturnsZero) {
    backend.failInRun = GetParam().raise;
    EXPECT_EQ(zunoMain(), 0);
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
