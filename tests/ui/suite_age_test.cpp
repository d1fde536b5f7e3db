// Decryption of age files from the main window: told by their first bytes,
// opened with the typed password's UTF-8 bytes, written byte for byte.
#include "age/age_file.h"
#include "ui_suite_fixture.h"

namespace {

class StringSink : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

std::string ageFile(const std::string& plain, const std::string& passphrase, bool armor) {
    StringSink sink;
    age::AgeWriter writer(sink, passphrase, {10, armor});
    writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
    writer.finish();
    return sink.bytes;
}

const std::string kPlain = std::string("Binární\r\n\0\x1A data\n", 20) + std::string(70'000, 'z');

// A name outside every ANSI code page is told as age by its bytes too.
TEST_F(UiSuite, AgeFileDecryptsToTheDecNameByteForByte) {
    for (const std::string name : {"dopis.txt", "Ωμέγα_dopis č.txt"}) {
        for (const bool armor : {false, true}) {
            ui->start();
            write(name + ".age", ageFile(kPlain, "kůň", armor));
            choose(name + ".age");
            passwords("kůň", "kůň");
            ui->click("Form1", "DecryptBtn");
            EXPECT_TRUE(ui->messages().empty());
            EXPECT_TRUE(read(name + ".dec") == kPlain) << name << ", armor " << armor;
        }
    }
}

TEST_F(UiSuite, AgeFileWithAnotherPasswordIsRefused) {
    write("a.age", ageFile(kPlain, "kůň", false));
    write("a.dec", "older");
    choose("a.age");
    passwords("kun", "kun");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Nesprávné heslo! Přístup odepřen!", " Chyba hesla!");
    EXPECT_EQ(read("a.dec"), "older");
}

// With no keys of his own yet, the user is told where to add them.
TEST_F(UiSuite, AgeFileForAKeySaysWhereToAddKeys) {
    StringSink sink;
    age::Recipients recipients;
    recipients.push_back(
        std::make_unique<age::X25519Recipient>(age::X25519Identity::generate().recipient()));
    age::AgeWriter writer(sink, recipients, {});
    writer.finish();
    write("a.age", sink.bytes);
    choose("a.age");
    passwords("kůň", "kůň");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Soubor je zašifrován pro klíč. Přidejte své klíče v nabídce Soubor, Klíče…",
                      " Chyba klíče!");
    EXPECT_FALSE(exists("a.dec"));
}

TEST_F(UiSuite, AlteredAgeFileIsTold) {
    std::string file = ageFile(kPlain, "abc", false);
    file[file.size() - 30] ^= 0x20;
    write("a.age", file);
    write("a.dec", "older");
    choose("a.age");
    passwords("abc", "abc");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Soubor je poškozený nebo byl změněn!", " Chyba souboru!");
    EXPECT_EQ(read("a.dec"), "older");
}

// A first line only like age's is damage, not a .kry's wrong password.
TEST_F(UiSuite, DamagedAgeIntroIsToldAsDamage) {
    std::string file = ageFile(kPlain, "abc", false);
    write("a.age", file.replace(0, 21, "age-encryption.org/v2"));
    choose("a.age");
    passwords("abc", "abc");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Soubor je poškozený nebo byl změněn!", " Chyba souboru!");
    EXPECT_FALSE(exists("a.dec"));
}

} // namespace

// The run reads the format from the open file, whatever its name says.
TEST_F(UiSuite, EachFileDecryptsByItsBytesNotItsName) {
    ui->start();
    chooseKry();
    write("t.txt", "Ahoj\n");
    choose("t.txt");
    passwords("kůň", "kůň");
    ui->click("Form1", "EncryptBtn");
    write("kry.age", read("t.txt.kry"));
    write("age.kry", ageFile(kPlain, "kůň", false));
    for (const std::string name : {"kry.age", "age.kry"}) {
        choose(name);
        ui->click("Form1", "DecryptBtn");
        EXPECT_TRUE(ui->messages().empty()) << name;
    }
    EXPECT_EQ(read("kry.dec"), "Ahoj\r\n" + std::string(11, ' '));
    EXPECT_TRUE(read("age.dec") == kPlain);
}
