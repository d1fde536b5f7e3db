// The keys window (Soubor, Klíče…): the recipients pasted or read from a
// file, each checked as zuno-cli checks it; the identity files; a new
// post-quantum key saved as zuno-cli keygen writes it. All remembered.
#include "age/new_key.h"
#include "ui_suite_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

class KeysWindow : public UiSuite {
  protected:
    void open() {
        ui->chooseMenu("Kle1");
        ASSERT_TRUE(ui->visible("Form5"));
    }
    void paste(const std::string& key) {
        ui->typeIn("Form5", "RecipientEdit", key);
        ui->click("Form5", "AddRecipientBtn");
    }
    // A new key in a file of the folder; its public key.
    std::string newKey(const std::string& name, bool classic = false) {
        const age::NewKey key = age::generateKey(classic);
        write(name, std::string(key.fileText.view()));
        return key.recipient;
    }
    // The one box since start(): the keys window's, with the error icon.
    std::string onlyMessage() {
        const auto shown = ui->messages();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() != 1) {
            return "";
        }
        EXPECT_EQ(shown[0].owner, "Form5");
        EXPECT_EQ(shown[0].caption, " Chyba klíče!");
        EXPECT_EQ(shown[0].flags, 0x10u);
        return shown[0].text;
    }
};

TEST_F(KeysWindow, RecipientsAreCheckedKeptRemovedAndRemembered) {
    const std::string pq = newKey("a.txt");
    const std::string classic = newKey("b.txt", true);
    open();
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), Items{});
    paste("  " + pq + " ");
    paste(classic);
    paste(pq); // once only
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), (Items{pq, classic}));
    EXPECT_EQ(ui->text("Form5", "RecipientEdit"), "");
    EXPECT_TRUE(ui->messages().empty());

    paste("age1nesmysl");
    const std::string bad = onlyMessage();
    EXPECT_TRUE(bad.starts_with("Chybný veřejný klíč! (")) << bad;
    EXPECT_TRUE(bad.ends_with("\nage1nesmysl")) << bad;
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), (Items{pq, classic}));

    ui->start();
    open();
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), (Items{pq, classic}));
    ui->selectItem("Form5", "RecipientsList", 0);
    ui->click("Form5", "RemoveRecipientBtn");
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), Items{classic});
    ui->click("Form5", "CloseBtn");
    EXPECT_FALSE(ui->visible("Form5"));
    ui->start();
    open();
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), Items{classic});
}

// A post-quantum key pasted with a letter gone is named by its ends: the
// whole of it would not fit a line of the box.
TEST_F(KeysWindow, ALongBadKeyIsNamedByItsEnds) {
    std::string pq = newKey("a.txt");
    pq.erase(pq.size() / 2, 1);
    open();
    paste(pq);
    EXPECT_EQ(onlyMessage(), "Chybný veřejný klíč! (chybný kontrolní součet)\n" + pq.substr(0, 20) +
                                 "…" + pq.substr(pq.size() - 8));
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), Items{});
}

// A file deep in folders is named by its start and its last parts, on a
// line that a box holds whole.
TEST_F(KeysWindow, AFileDeepInFoldersIsNamedByItsEnds) {
    const std::filesystem::path inner =
        std::filesystem::path("velmi dlouha slozka") / "s dalsi slozkou";
    std::filesystem::create_directories(folder / inner);
    const std::string name = (inner / "necitelny.txt").string();
    write(name, "AGE-SECRET-KEY-1NESMYSL\n");
    open();
    ui->answerFileDialog(path(name));
    ui->click("Form5", "AddIdentityBtn");
    const std::string bad = onlyMessage();
    EXPECT_NE(bad.substr(bad.rfind('\n')).find("…"), std::string::npos) << bad;
    EXPECT_TRUE(namesFile(bad, path(name), ":1")) << bad;
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{});
}

// All of a recipients file as -R reads it, or, at a bad line, none of it.
TEST_F(KeysWindow, ARecipientsFileIsReadWholeOrNotAtAll) {
    const std::string first = newKey("a.txt");
    const std::string second = newKey("b.txt");
    write("prijemci.txt", "# kolegove\n" + first + "\r\n\n" + second + "\n");
    write("spatni.txt", first + "\nage1pq1nesmysl\n");
    open();
    ui->answerFileDialog(path("spatni.txt"));
    ui->click("Form5", "LoadRecipientsBtn");
    const std::string bad = onlyMessage();
    EXPECT_TRUE(bad.starts_with("Chybný veřejný klíč! (")) << bad;
    EXPECT_TRUE(namesFile(bad, path("spatni.txt"), ":2")) << bad;
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), Items{});
    ui->answerFileDialog(path("prijemci.txt"));
    ui->click("Form5", "LoadRecipientsBtn");
    EXPECT_EQ(ui->items("Form5", "RecipientsList"), (Items{first, second}));
}

TEST_F(KeysWindow, IdentityFilesAreCheckedKeptRemovedAndRemembered) {
    newKey("muj.txt");
    write("necitelny.txt", "AGE-SECRET-KEY-1NESMYSL\n");
    open();
    ui->answerFileDialog(path("necitelny.txt"));
    ui->click("Form5", "AddIdentityBtn");
    const std::string bad = onlyMessage();
    EXPECT_TRUE(bad.starts_with("Chybný soukromý klíč! (")) << bad;
    EXPECT_TRUE(namesFile(bad, path("necitelny.txt"), ":1")) << bad;
    ui->answerFileDialog(path("muj.txt"));
    ui->click("Form5", "AddIdentityBtn");
    // Sealed for a passphrase: taken unopened, the password comes with use.
    write("zamceny.age", "age-encryption.org/v1\n-> scrypt c2FsdA 10\nx\n--- y\n");
    ui->answerFileDialog(path("zamceny.age"));
    ui->click("Form5", "AddIdentityBtn");
    const Items both{path("muj.txt"), path("zamceny.age")};
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), both);
    ui->start();
    open();
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), both);
    ui->selectItem("Form5", "IdentitiesList", 1);
    ui->click("Form5", "RemoveIdentityBtn");
    ui->selectItem("Form5", "IdentitiesList", 0);
    ui->click("Form5", "RemoveIdentityBtn");
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{});
    ui->start();
    open();
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{});
}

// Saved as zuno-cli keygen -o writes it, only for its owner; its public key
// to copy; and at once the user's key: a file for it opens.
TEST_F(KeysWindow, ANewKeyIsSavedShownAndOpensFilesMadeForIt) {
    open();
    EXPECT_TRUE(ui->readOnly("Form5", "PublicKeyEdit"));
    ui->answerFileDialog(path("novy.txt"));
    ui->click("Form5", "NewKeyBtn");
    EXPECT_TRUE(ui->messages().empty());
    const std::string file = read("novy.txt");
    const std::string shown = ui->text("Form5", "PublicKeyEdit");
    EXPECT_TRUE(shown.starts_with("age1pq1")) << shown;
    EXPECT_TRUE(file.starts_with("# created: ")) << file;
    EXPECT_NE(file.find("\n# public key: " + shown + "\nAGE-SECRET-KEY-PQ-1"), std::string::npos);
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(path("novy.txt")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{path("novy.txt")});
    ui->typeIn("Form5", "PublicKeyEdit", "x");
    EXPECT_EQ(ui->text("Form5", "PublicKeyEdit"), shown);

    paste(shown);
    ui->click("Form5", "CloseBtn");
    ui->chooseMenu("ifrovatproklepjemcage1");
    write("dopis.txt", "Milý kolego,\r\n");
    choose("dopis.txt");
    ui->click("Form1", "EncryptBtn");
    choose("dopis.txt.age");
    ui->click("Form1", "DecryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(read("dopis.txt.dec"), "Milý kolego,\r\n");
}

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(ZUNO_SSH_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SshKeys : public KeysWindow, public ::testing::WithParamInterface<const char*> {};

// An ssh public key pasted as a recipient; its private key file, under a
// passphrase, opens the file with the typed password only. An old PEM key
// has its public key beside it, as age reads it.
TEST_P(SshKeys, ServeAsRecipientAndIdentity) {
    const std::string name = GetParam();
    const std::string line = fixture(name + ".pub").substr(0, fixture(name + ".pub").find('\n'));
    ASSERT_TRUE(line.starts_with("ssh-")) << name;
    write("id_key", fixture(name));
    write("id_key.pub", line + "\n");
    open();
    paste(line);
    ui->answerFileDialog(path("id_key"));
    ui->click("Form5", "AddIdentityBtn");
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{path("id_key")});
    ui->click("Form5", "CloseBtn");
    EXPECT_TRUE(ui->messages().empty());

    ui->chooseMenu("ifrovatproklepjemcage1");
    write("dopis.txt", "Ahoj\r\n");
    choose("dopis.txt");
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(read("dopis.txt.age").starts_with("age-encryption.org/v1\n-> ssh-"));
    choose("dopis.txt.age");
    passwords("zuno test", "zuno test");
    ui->click("Form1", "DecryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(read("dopis.txt.dec"), "Ahoj\r\n");

    ui->start();
    choose("dopis.txt.age");
    passwords("jine", "jine");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Nesprávné heslo! Přístup odepřen!", " Chyba hesla!");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SshKeys,
                         ::testing::Values("ed25519-aes256-ctr", "rsa2048-pem-encrypted"));

// A key is never written over another file.
TEST_F(KeysWindow, ANewKeyReplacesNoFile) {
    write("stary.txt", "dopis");
    open();
    ui->answerFileDialog(path("stary.txt"));
    ui->click("Form5", "NewKeyBtn");
    const std::string told = onlyMessage();
    EXPECT_TRUE(told.starts_with("Výstupní soubor nelze vytvořit!\n")) << told;
    EXPECT_TRUE(namesFile(told, path("stary.txt"))) << told;
    EXPECT_EQ(read("stary.txt"), "dopis");
    EXPECT_EQ(ui->text("Form5", "PublicKeyEdit"), "");
    EXPECT_EQ(ui->items("Form5", "IdentitiesList"), Items{});
}

} // namespace
