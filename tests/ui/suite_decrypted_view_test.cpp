// "Zobrazit dešifrovaný text": the chosen .kry or age file decrypted into
// the viewer with the typed password, nothing written anywhere, the text
// gone again when the viewer hides; "Dešifrování"'s messages when it fails.
#include "age/age_file.h"
#include "ui_suite_fixture.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

// Encrypts a known text in either format, opens it through the viewer's menu item and compares
// what the memo shows with the original. encrypted() makes the input file, show() restarts the
// program and asks for the view, and listing() is taken before and after so that a file left
// behind would show as a difference. The failing cases go the same way with a wrong password, a
// damaged file or one too large, and expect one message and no viewer.
const std::string kItem = "Zobrazitdeifrovantext1";
const std::string kText = "Dear Jana,\r\nthe key is under the mat.\r\n";

// Keeps the writer's output in memory, so a test can damage the bytes before they reach the disk.
class StringSink : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

std::string ageFile(const std::string& plain, const std::string& passphrase) {
    StringSink sink;
    age::AgeWriter writer(sink, passphrase, {10, false});
    writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
    // An age payload ends in a specially marked last chunk, so the bytes make a whole file only
    // after finish().
    writer.finish();
    return sink.bytes;
}

class DecryptedView : public UiSuite {
  protected:
    // The file "a.kry" or "a.age" of kText for the password "heslo".
    std::string encrypted(bool age) {
        if (age) {
            write("a.age", ageFile(kText, "heslo"));
            return "a.age";
        }
        // The .kry file is made by the program itself, through the window. The plain file is
        // removed afterwards, so that only the encrypted one is left to show.
        write("a", kText);
        chooseKry();
        choose("a");
        passwords("heslo", "heslo");
        ui->click("Form1", "EncryptBtn");
        std::filesystem::remove(path("a"));
        return "a.kry";
    }
    // Every file of the folder, where a decrypted or temporary file would
    // go, with its size (the program's settings lie in a folder below).
    std::map<std::string, uintmax_t> listing() const {
        std::map<std::string, uintmax_t> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = entry.file_size();
            }
        }
        return files;
    }
    void show(const std::string& file, const std::string& password) {
        // A restart drops the messages and the state left by encrypting, so what a test sees
        // afterwards comes from the viewing alone.
        ui->start();
        choose(file);
        passwords(password, password);
        ui->chooseMenu(kItem);
    }
};

class EachFormat : public DecryptedView, public ::testing::WithParamInterface<bool> {};

TEST_P(EachFormat, ShowsTheTextWithNoFileWrittenAndWipesItOnHiding) {
    const std::string file = encrypted(GetParam());
    // Taken after encrypting, so that any difference later is the viewer's doing.
    const auto before = listing();
    show(file, "heslo");
    EXPECT_TRUE(ui->messages().empty());
    ASSERT_TRUE(ui->visible("Form2"));
    EXPECT_EQ(ui->caption("Form2"), " Obsah souboru (dešifrováno, neuloženo): " + path(file));
    const std::string shown = ui->text("Form2", "Memo1");
    EXPECT_TRUE(shown.starts_with(kText)) << shown;
    // kText has 39 bytes, so the memo may hold at most 54, that is 15 more than the text.
    EXPECT_LT(shown.size(), kText.size() + 16); // .kry's fill spaces at most
    EXPECT_EQ(listing(), before);

    ui->click("Form2", "Button1");
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "");
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Age" : "Kry"; });

TEST_F(DecryptedView, CtrlDShowsItToo) {
    const std::string file = encrypted(false);
    ui->start();
    choose(file);
    passwords("heslo", "heslo");
    // 0x4000 is the Ctrl bit of a VCL shortcut; with 'D' (0x44) the value is 0x4044.
    ui->pressShortCut(0x4000 | 'D');
    EXPECT_TRUE(ui->visible("Form2"));
    EXPECT_TRUE(ui->text("Form2", "Memo1").starts_with(kText));
}

TEST_F(DecryptedView, FailuresSayWhatDecryptionSaysAndShowNothing) {
    for (const bool age : {false, true}) {
        const std::string file = encrypted(age);
        // Listed anew in each round, since the second finds both a.kry and a.age in the folder.
        const auto before = listing();
        show(file, "jine heslo");
        expectOnlyMessage("Nesprávné heslo! Přístup odepřen!", " Chyba hesla!");
        EXPECT_FALSE(ui->visible("Form2"));
        EXPECT_EQ(listing(), before);
    }
    std::string damaged = ageFile(kText, "heslo");
    // The last 16 bytes of an age file are the tag of its final chunk. A bit flipped there leaves
    // the header intact, so the password is still accepted and the fault must be told as damage,
    // not as a wrong password.
    damaged[damaged.size() - 3] ^= 1;
    write("b.age", damaged);
    show("b.age", "heslo");
    expectOnlyMessage("Soubor je poškozený nebo byl změněn!", " Chyba souboru!");
    EXPECT_FALSE(ui->visible("Form2"));
}

TEST_F(DecryptedView, TextBeyondTheMemoIsRefused) {
    // One byte more than 64 MiB, of a text that decrypts without fault: the size alone is the
    // reason for the refusal.
    write("big.age", ageFile(std::string(64 * 1024 * 1024 + 1, 'x'), "heslo"));
    show("big.age", "heslo");
    expectOnlyMessage("Soubor je příliš velký k zobrazení!", " Chyba souboru!");
    EXPECT_FALSE(ui->visible("Form2"));
    EXPECT_FALSE(exists("big.dec"));
}

} // namespace
