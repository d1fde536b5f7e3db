// The format of encryption, chosen in the Soubor menu and remembered: age
// writes FILE.age that the window, zuno-cli and the age tool open with the
// typed password; .kry stays as it was.
#include "ui_suite_fixture.h"

#ifndef _WIN32
#include "cli/terminal_runner.h"
#endif

#include <string>

namespace {

const std::string kAge = "ifrovatdoformtuagesilnochrana1";
const std::string kKry = "ifrovatdoformtukryprostarverzeslabochrana1";
const std::string kKeys = "ifrovatproklepjemcage1";
// What the main window says of each beside the file.
const std::string kAgeShown = "Formát: age (silná ochrana)";
const std::string kKryShown = "Formát: .kry (slabá ochrana, pro starší verze)";
const std::string kKeysShown = "Formát: age pro klíče příjemců (silná ochrana)";

// Any bytes go into age: a zero byte and a 0x1A that .kry refuses.
const std::string kPlain = std::string("Dopis\r\n\0\x1A binární\n", 20) + std::string(70'000, 'z');
// Letters outside Windows-1250 are fine for age.
const std::string kPassword = "Žluťoučký kůň 密码";

TEST_F(UiSuite, FormatIsARadioPairThatARestartRemembers) {
    EXPECT_TRUE(ui->checked(kAge)); // a new user's
    EXPECT_FALSE(ui->checked(kKry));
    EXPECT_EQ(ui->caption("Form1", "FormatLabel"), kAgeShown);
    const auto onlyOneChecked = [&] {
        return int(ui->checked(kAge)) + int(ui->checked(kKry)) + int(ui->checked(kKeys)) == 1;
    };
    for (const std::string& chosen : {kAge, kKry, kKeys, kAge}) {
        const std::string& shown = chosen == kAge   ? kAgeShown
                                   : chosen == kKry ? kKryShown
                                                    : kKeysShown;
        ui->chooseMenu(chosen);
        ui->chooseMenu(chosen); // choosing it again keeps it
        EXPECT_TRUE(ui->checked(chosen));
        EXPECT_TRUE(onlyOneChecked());
        EXPECT_EQ(ui->caption("Form1", "FormatLabel"), shown);
        ui->start();
        EXPECT_TRUE(ui->checked(chosen)) << chosen;
        EXPECT_TRUE(onlyOneChecked());
        EXPECT_EQ(ui->caption("Form1", "FormatLabel"), shown);
    }
}

// Keys typed into the menu bar choose as a click does, and the window says
// so: no format changes unseen.
TEST_F(UiSuite, FormatChosenFromTheKeyboardShowsBesideTheFile) {
    ui->chooseMenuByKeys("sp");
    EXPECT_TRUE(ui->checked(kKry));
    EXPECT_EQ(ui->caption("Form1", "FormatLabel"), kKryShown);
    ui->start();
    EXPECT_EQ(ui->caption("Form1", "FormatLabel"), kKryShown);
    ui->chooseMenuByKeys("sa");
    EXPECT_TRUE(ui->checked(kAge));
    EXPECT_EQ(ui->caption("Form1", "FormatLabel"), kAgeShown);
    EXPECT_EQ(ui->text("Form1", "PasswordEdit"), ""); // no letter went into the field
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(UiSuite, AgeChosenWritesAnAgeFileThatOpensElsewhereToo) {
    write("dopis.txt", kPlain);
    ui->chooseMenu(kAge);
    choose("dopis.txt");
    passwords(kPassword, kPassword);
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_FALSE(exists("dopis.txt.kry"));
    const std::string made = read("dopis.txt.age");
    EXPECT_TRUE(made.starts_with("age-encryption.org/v1\n-> scrypt "));
    EXPECT_NE(made.find(" 18\n"), std::string::npos); // the default work factor

    choose("dopis.txt.age");
    ui->click("Form1", "DecryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_TRUE(read("dopis.txt.dec") == kPlain);

#ifndef _WIN32
    write("heslo", kPassword + "\n");
    const TerminalRun cli = runOnTerminal(
        ZUNO_CLI_BINARY,
        {"decrypt", "--password-file", path("heslo"), "-o", path("by-cli"), path("dopis.txt.age")},
        {});
    EXPECT_EQ(cli.exitCode, 0) << cli.screen;
    EXPECT_TRUE(read("by-cli") == kPlain);
    const TerminalRun tool = runOnTerminal(
        "age", {"-d", "-o", path("by-age"), path("dopis.txt.age")}, {{"passphrase", kPassword}});
    EXPECT_EQ(tool.exitCode, 0) << tool.screen;
    EXPECT_TRUE(read("by-age") == kPlain);
#endif
}

TEST_F(UiSuite, AgeRefusesAnEmptyPasswordAndADifferentConfirmation) {
    write("dopis.txt", kPlain);
    ui->chooseMenu(kAge);
    choose("dopis.txt");
    passwords("", "");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage("Prázdné heslo nelze použít k šifrování!", "Ověření hesla");
    ui->start();
    choose("dopis.txt");
    passwords(kPassword, "Žluťoučký kůň");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage("Hesla se neshodují! Zadejte je znovu!", "Ověření hesla");
    EXPECT_FALSE(exists("dopis.txt.age"));
}

// The refusal stays for .kry, and its message points to the menu.
TEST_F(UiSuite, KryChosenRefusesWhatAgeTakes) {
    chooseKry();
    write("dopis.txt", kPlain);
    choose("dopis.txt");
    passwords(kPassword, kPassword);
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage("Heslo obsahuje znaky, které nelze použít!", "Ověření hesla");
    ui->start();
    choose("dopis.txt");
    passwords("heslo", "heslo");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage(
        "Soubor není textový, formát .kry by jej poškodil! Zvolte v nabídce Soubor formát age.",
        " Chyba souboru!");
    EXPECT_FALSE(exists("dopis.txt.kry"));
    EXPECT_FALSE(exists("dopis.txt.age"));
}

} // namespace
