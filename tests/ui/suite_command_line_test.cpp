// A file named on the command line, as a file manager's "Open with" and
// the desktop entry's Exec=zuno %f give it: chosen as from the dialog.
#include "ui_suite_fixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The current folder is the test's for as long as this lives.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

struct Given {
    const char* name;
    bool absolute; // the first argument is the file's full path
    std::vector<std::string> arguments;
    std::string chosen; // the file of the test's folder that is taken
};

class CommandLineFile : public UiSuite, public ::testing::WithParamInterface<Given> {};

TEST_P(CommandLineFile, IsChosenAsFromTheDialog) {
    chooseKry();
    const Given& given = GetParam();
    write(given.chosen, "obsah\n");
    std::vector<std::string> arguments = given.arguments;
    if (given.absolute) {
        arguments[0] = path(arguments[0]);
    }
    {
        const InFolder inFolder(folder);
        ui->startWith(arguments);
    }
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path(given.chosen));
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_TRUE(ui->messages().empty());

    ui->click("Form1", "Button1");
    EXPECT_EQ(ui->caption("Form2"), " Obsah souboru: " + path(given.chosen));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "obsah\r\n");

    passwords("heslo", "heslo");
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(exists(given.chosen + ".kry"));

    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialName(), path(given.chosen));
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path(given.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandLineFile,
    ::testing::Values(
        Given{"FullPath", true, {"dopis.txt"}, "dopis.txt"},
        Given{"InTheCurrentFolder", false, {"dopis.txt"}, "dopis.txt"},
        Given{"ThroughDotsAndAFolderThatIsNot", false, {"./neni/../dopis.txt"}, "dopis.txt"},
        Given{"Czech", false, {"příliš žluťoučký.txt"}, "příliš žluťoučký.txt"},
        Given{"OutsideEveryCodePage", false, {"Ωμέγα_日本.txt"}, "Ωμέγα_日本.txt"},
        Given{"OnlyTheFirstIsRead", false, {"a.txt", "b.txt", "--help"}, "a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Explorer's "Dešifrovat v ZUNO" starts the window with the file chosen
// and the decrypt button focused; "Otevřít" focuses as ever.
struct Verb {
    const char* name;
    std::vector<std::string> arguments; // "@" stands for the file's full path
    bool decryptFocused;
};

class CommandLineVerb : public UiSuite, public ::testing::WithParamInterface<Verb> {};

TEST_P(CommandLineVerb, ChoosesTheFileAndPlacesTheFocus) {
    write("dopis.txt.kry", "obsah");
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        argument = argument == "@" ? path("dopis.txt.kry") : argument;
    }
    ui->startWith(arguments);
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("dopis.txt.kry"));
    EXPECT_EQ(ui->focusedControl("Form1") == "DecryptBtn", GetParam().decryptFocused)
        << ui->focusedControl("Form1");
    EXPECT_TRUE(ui->messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, CommandLineVerb,
    ::testing::Values(Verb{"Decrypt", {"--decrypt", "@"}, true}, Verb{"Open", {"@"}, false},
                      Verb{"OnlyTheFileAfterTheSwitch", {"--decrypt", "@", "--decrypt"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// As with a typed name in the dialog: taken, and told only when used.
TEST_F(UiSuite, AFileThatIsNotThereIsTakenToo) {
    ui->startWith({path("neni.txt")});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), path("neni.txt"));
    EXPECT_TRUE(ui->messages().empty());
    ui->click("Form1", "Button1");
    const auto shown = ui->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].errorBox);
    EXPECT_EQ(shown[0].text, "Cannot open file " + path("neni.txt"));
}

TEST_F(UiSuite, WithoutAFileTheProgramStartsAsEver) {
    ui->startWith({});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), "");
    ui->click("Form1", "Button1");
    expectOnlyMessage("Není vybrán žádný soubor!", "Chyba");
}

TEST_F(UiSuite, AnEmptyArgumentIsNoFile) {
    ui->startWith({""});
    EXPECT_EQ(ui->caption("Form1", "FileLabel"), "");
    ui->cancelFileDialog();
    ui->click("Form1", "OpenFileBtn");
    EXPECT_EQ(ui->lastDialogInitialName(), "");
}

} // namespace
