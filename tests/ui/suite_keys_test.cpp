// Keys in the window: with "for keys" chosen, Šifrování writes FILE.age
// for the remembered recipients; Dešifrování and the decrypted view open a
// file made for keys with the remembered identity files. The files open
// in the age tool and in the npm package age-encryption too.
#include "age/age_file.h"
#include "age/keys.h"
#include "age/new_key.h"
#include "held_reads.h"
#include "ui_suite_fixture.h"

#ifndef _WIN32
#include "cli/terminal_runner.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs encryption and decryption for keys through the main window, with settings written by hand
// instead of through the keys window. remember() writes the settings file and restarts the
// program, so key files are made first and the runs come after it. encrypt() and decrypt() then
// choose a file, fill in the passwords and click, and the tests judge the output files and the
// messages. Where other age programs are at hand, they open the window's files or make files for
// it.
const std::string kKeys = "ifrovatproklepjemcage1";
// The length 20 is given because the text holds a zero byte; without it the string would end after
// "Dopis\r\n". With the filling it has 70,020 bytes, more than one 64 KiB chunk of an age payload,
// so the joining of chunks is tested too.
const std::string kPlain = std::string("Dopis\r\n\0\x1A binární\n", 20) + std::string(70'000, 'k');

class KeysSuite : public UiSuite {
  protected:
    // The settings a restart reads: the format, the recipients and the
    // identity files, as keys 1, 2, ...
    void remember(const std::string& format, const std::vector<std::string>& recipients,
                  const std::vector<std::string>& identities) {
        // For the format "keys", one recipient R and no identities this gives "[ZUNO]",
        // "Format=keys", "[Recipients]", "1=R", "[Identities]". The file is replaced whole, so a
        // list passed empty forgets what was remembered before.
        std::string ini = "[ZUNO]\nFormat=" + format + "\n";
        for (const auto& [section, list] :
             {std::pair{"Recipients", recipients}, std::pair{"Identities", identities}}) {
            ini += std::string("[") + section + "]\n";
            for (size_t at = 0; at < list.size(); ++at) {
                ini += std::to_string(at + 1) + "=" + list[at] + "\n";
            }
        }
        std::filesystem::create_directories(path("config/" + std::string(kSettingsFolder)));
        write(settingsName(), ini);
        // Comes last, so that the program starts with the new file already in place.
        ui->start();
    }
    // A new key of the kind in a file of the folder; its public key.
    std::string newKey(const std::string& name, bool classic = false) {
        const age::NewKey key = age::generateKey(classic);
        write(name, std::string(key.fileText.view()));
        return key.recipient;
    }
    void encrypt(const std::string& name) {
        choose(name);
        // Both fields are emptied, so a run that succeeds did so by the keys alone.
        passwords("", "");
        ui->click("Form1", "EncryptBtn");
    }
    void decrypt(const std::string& name, const std::string& password = "") {
        choose(name);
        passwords(password, password);
        ui->click("Form1", "DecryptBtn");
    }
    void expectKeyMessage(const std::string& text) { expectOnlyMessage(text, " Chyba klíče!"); }

#ifdef _WIN32
    static constexpr const char* kSettingsFolder = "ZUNO";
#else
    static constexpr const char* kSettingsFolder = "zuno";
#endif
};

TEST_F(KeysSuite, ForKeysIsTheThirdRadioItemAndARestartRemembersIt) {
    ui->chooseMenu(kKeys);
    EXPECT_TRUE(ui->checked(kKeys));
    EXPECT_FALSE(ui->checked("ifrovatdoformtuagesilnochrana1"));
    EXPECT_FALSE(ui->checked("ifrovatdoformtukryprostarverzeslabochrana1"));
    // The choice is in the file at once, before any restart or orderly end.
    EXPECT_NE(read(settingsName()).find("Format=keys\n"), std::string::npos);
    ui->start();
    EXPECT_TRUE(ui->checked(kKeys));
    ui->chooseMenu("ifrovatdoformtuagesilnochrana1");
    EXPECT_FALSE(ui->checked(kKeys));
}

// A classic key, which the age tool of Debian reads as well.
TEST_F(KeysSuite, EncryptsForTheRecipientsWithoutAPasswordAndTheIdentitiesOpenIt) {
    write("dopis.txt", kPlain);
    const std::string recipient = newKey("klic.txt", true);
    remember("keys", {recipient}, {path("klic.txt")});
    encrypt("dopis.txt");
    EXPECT_TRUE(ui->messages().empty());
    // The first stanza names the kind of recipient, so this tells a file made for the X25519 key
    // from one made for a password.
    EXPECT_TRUE(read("dopis.txt.age").starts_with("age-encryption.org/v1\n-> X25519 "));
    EXPECT_FALSE(exists("dopis.txt.kry"));

    decrypt("dopis.txt.age");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_TRUE(read("dopis.txt.dec") == kPlain);

    // Short enough to be compared whole in the viewer. No password is typed for it: the remembered
    // identity opens it there too.
    write("kratky.txt", "Tajná zpráva\r\n");
    encrypt("kratky.txt");
    choose("kratky.txt.age");
    ui->chooseMenu("Zobrazitdeifrovantext1");
    EXPECT_TRUE(ui->visible("Form2"));
    EXPECT_EQ(ui->text("Form2", "Memo1"), "Tajná zpráva\r\n");
    EXPECT_TRUE(ui->messages().empty());

#ifndef _WIN32
    const TerminalRun tool = runOnTerminal(
        "age", {"-d", "-i", path("klic.txt"), "-o", path("by-age"), path("dopis.txt.age")}, {});
    EXPECT_EQ(tool.exitCode, 0) << tool.screen;
    EXPECT_TRUE(read("by-age") == kPlain);
#endif
}

// Several post-quantum recipients; a passphrase file still takes the
// password while identities are set.
TEST_F(KeysSuite, PostQuantumRecipientsEachOpenTheFile) {
    write("dopis.txt", kPlain);
    const std::string first = newKey("prvni.txt");
    const std::string second = newKey("druhy.txt");
    EXPECT_TRUE(first.starts_with("age1pq1"));
    // Only the second key is an identity, so the file opens only if it was made for more than the
    // first recipient.
    remember("keys", {first, second}, {path("druhy.txt")});
    encrypt("dopis.txt");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_TRUE(read("dopis.txt.age").starts_with("age-encryption.org/v1\n-> mlkem768x25519 "));
    decrypt("dopis.txt.age");
    EXPECT_TRUE(read("dopis.txt.dec") == kPlain);

    // The identities stay remembered while the format changes, so the program must see from the
    // file itself that this one needs the typed password.
    ui->chooseMenu("ifrovatdoformtuagesilnochrana1");
    write("heslem.txt", "abc");
    choose("heslem.txt");
    passwords("kůň", "kůň");
    ui->click("Form1", "EncryptBtn");
    decrypt("heslem.txt.age", "kůň");
    EXPECT_EQ(read("heslem.txt.dec"), "abc");
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(KeysSuite, NoRecipientsSaysWhereToAddThem) {
    write("dopis.txt", kPlain);
    // Both lists are empty, yet the format is for keys: the run has to stop before it makes an
    // output file.
    remember("keys", {}, {});
    encrypt("dopis.txt");
    expectKeyMessage("Nejsou zadáni žádní příjemci. Přidejte jejich veřejné klíče v nabídce "
                     "Soubor, Klíče…");
    EXPECT_FALSE(exists("dopis.txt.age"));
}

TEST_F(KeysSuite, AMixOfPostQuantumAndClassicIsRefusedInZunoClisWords) {
    write("dopis.txt", kPlain);
    // The first key is classic and the second post-quantum; each alone would be accepted.
    remember("keys", {newKey("a.txt", true), newKey("b.txt")}, {});
    encrypt("dopis.txt");
    expectKeyMessage("Klíč post-kvantový ML-KEM-768 + X25519 (age1pq1...) nelze spojit s klíčem "
                     "X25519 (age1...): soubor by pak chránil jen klasický klíč!");
    EXPECT_FALSE(exists("dopis.txt.age"));
}

// A hand-edited settings file: the bad key is named before anything runs.
TEST_F(KeysSuite, ARememberedKeyThatNoLongerReadsIsNamed) {
    write("dopis.txt", kPlain);
    remember("keys", {"age1nesmysl"}, {});
    encrypt("dopis.txt");
    const auto shown = ui->messages();
    // An ASSERT, since shown[0] below must not be read from an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.starts_with("Chybný veřejný klíč! (")) << shown[0].text;
    EXPECT_TRUE(shown[0].text.ends_with("\nage1nesmysl")) << shown[0].text;
    EXPECT_FALSE(exists("dopis.txt.age"));
}

struct IdentityCase {
    const char* name;
    std::string fileText; // "" for no file at all
    std::string expectedStart;
    std::string afterName = ""; // a bad line's number
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.name;
}

class IdentityProblem : public KeysSuite, public ::testing::WithParamInterface<IdentityCase> {};

// Each names the file; nothing is written.
TEST_P(IdentityProblem, IsToldWithTheFilesName) {
    write("dopis.txt", kPlain);
    // Encrypted first with a good key, so that the file is sound and only the identity files can
    // be at fault later.
    remember("keys", {newKey("klic.txt")}, {});
    encrypt("dopis.txt");
    // The case without text leaves spatny.txt missing, though the settings name it.
    if (!GetParam().fileText.empty()) {
        write("spatny.txt", GetParam().fileText);
    }
    // klic.txt would open the file and stands first, but the unusable second file must be reported
    // all the same.
    remember("keys", {}, {path("klic.txt"), path("spatny.txt")});
    decrypt("dopis.txt.age");
    const auto shown = ui->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, " Chyba klíče!");
    EXPECT_TRUE(shown[0].text.starts_with(GetParam().expectedStart)) << shown[0].text;
    EXPECT_TRUE(namesFile(shown[0].text, path("spatny.txt"), GetParam().afterName))
        << shown[0].text;
    EXPECT_FALSE(exists("dopis.txt.dec"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, IdentityProblem,
    ::testing::Values(IdentityCase{"Missing", "", "Soubor nelze otevřít! ("},
                      IdentityCase{"Damaged", "# klic\nAGE-SECRET-KEY-1NESMYSL\n",
                                   "Chybný soukromý klíč! (", ":2"},
                      IdentityCase{"Empty", "# jen komentar\n", "Soubor neobsahuje žádný klíč!\n"},
                      IdentityCase{"PublicSsh",
                                   "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHsKLqeplhpuf0o"
                                   "Ae8sBWDOCa7M4dW+9A5GGlg/1GfTh jana@doma\n",
                                   "Chybný soukromý klíč! ("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysSuite, NoIdentityOfTheUsersOpensIt) {
    write("dopis.txt", kPlain);
    remember("keys", {newKey("ciziho.txt")}, {});
    encrypt("dopis.txt");
    // A sound key, but not the one the file was made for, so the message must speak of no match
    // and not of a bad key.
    newKey("muj.txt");
    remember("keys", {}, {path("muj.txt")});
    decrypt("dopis.txt.age");
    expectKeyMessage("Žádný z vašich klíčů tento soubor neotevře.");
    EXPECT_FALSE(exists("dopis.txt.dec"));
}

// As age-keygen's output sealed by "age -p": the typed password opens it.
TEST_F(KeysSuite, APassphraseProtectedIdentityFileTakesTheTypedPassword) {
    write("dopis.txt", kPlain);
    const age::NewKey key = age::generateKey();
    struct Sink : ByteSink {
        bool writeAll(const uint8_t* data, size_t size) override {
            bytes.append(reinterpret_cast<const char*>(data), size);
            return true;
        }
        std::string bytes;
    } sealed;
    age::AgeWriter writer(sealed, "kůň", {10, true});
    writer.writeAll(reinterpret_cast<const uint8_t*>(key.fileText.data()), key.fileText.size());
    // sealed.bytes is a whole age file only after finish(), so this must come before it is written
    // out.
    ASSERT_TRUE(writer.finish());
    write("zamceny.txt", sealed.bytes);
    remember("keys", {key.recipient}, {path("zamceny.txt")});
    encrypt("dopis.txt");
    // Encrypting needs just the public key: the sealed identity is remembered, but its password is
    // not asked for.
    EXPECT_TRUE(ui->messages().empty());

    decrypt("dopis.txt.age", "kůň");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_TRUE(read("dopis.txt.dec") == kPlain);

    // Restarted so that the messages hold only those of the run with the wrong password.
    ui->start();
    decrypt("dopis.txt.age", "kun");
    const auto shown = ui->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, " Chyba klíče!");
    EXPECT_EQ(shown[0].owner, "Form1");
    EXPECT_EQ(shown[0].flags, 0x10u);
    // The first line is the one used for a file's own wrong password. The caption and the file
    // name on the next line tell the user that the key file's password is meant.
    EXPECT_TRUE(shown[0].text.starts_with("Nesprávné heslo! Přístup odepřen!\n")) << shown[0].text;
    EXPECT_TRUE(namesFile(shown[0].text, path("zamceny.txt"))) << shown[0].text;
}

// The run for keys goes through the progress window, and stops there.
TEST_F(KeysSuite, ARunForKeysStopsInTheProgressWindow) {
    // Past the hold by more than the payload's batch read ahead (4 MiB).
    const std::string big(16 * 1024 * 1024, 'x');
    write("velky.bin", big);
    remember("keys", {newKey("klic.txt")}, {path("klic.txt")});
    for (const char* button : {"EncryptBtn", "DecryptBtn"}) {
        SCOPED_TRACE(button);
        // The first round encrypts velky.bin, the second decrypts hotovy.age, which it has to make
        // first.
        const std::string name = std::string(button) == "EncryptBtn" ? "velky.bin" : "hotovy.age";
        if (name == "hotovy.age") {
            encrypt("velky.bin");
            // Renamed so that velky.bin.age is gone again; the check at the end of the round would
            // otherwise find it.
            std::filesystem::rename(path("velky.bin.age"), path("hotovy.age"));
        }
        // Set up only after the file for decrypting is made, since that run has to go through
        // undisturbed.
        HeldReads held(6 * 1024 * 1024);
        bool acted = false;
        ui->duringNextRun([&] {
            acted = true;
            EXPECT_TRUE(ui->visible("Form4"));
            // Cancel comes before the release: the other way round the run could finish before it
            // is told to stop.
            ui->click("Form4", "CancelBtn");
            held.release();
        });
        choose(name);
        passwords("", "");
        ui->click("Form1", button);
        // Without this the round could pass though the callback never ran and nothing was
        // cancelled.
        EXPECT_TRUE(acted);
        EXPECT_TRUE(ui->messages().empty());
        EXPECT_FALSE(exists("velky.bin.age"));
        EXPECT_FALSE(exists("hotovy.dec"));
    }
}

#ifndef _WIN32
const std::string kNpmDir = ZUNO_NPM_DIR;

// The npm package's side, run by node; true when it went through.
bool npm(const std::string& args, const std::string& in, const std::string& out) {
    // args goes in unquoted because it may hold several words; a caller quotes the paths inside
    // it. The other names are put in single quotes here, so they must not contain one.
    std::string command = "node '" + std::string(ZUNO_NPM_SCRIPT) + "' '" + kNpmDir + "' " + args;
    command += " < '" + in + "' > '" + out + "'";
    return std::system(command.c_str()) == 0;
}

// Post-quantum keys both ways: the npm package's key in the window's
// recipients and identities, and the window's file opened by it.
TEST_F(KeysSuite, PostQuantumFilesOpenInTheNpmPackageAndBack) {
    // Skipped rather than failed, because the package is an optional part of the machine that runs
    // the tests.
    if (!std::filesystem::exists(kNpmDir + "/node_modules/age-encryption/package.json")) {
        GTEST_SKIP() << "the npm package age-encryption is not in " << kNpmDir
                     << " (no npm, or its registry unreachable): interop not tested";
    }
    // npm() always redirects the input, so keygen, which needs none, gets an empty file.
    write("prazdny", "");
    ASSERT_TRUE(npm("keygen pq", path("prazdny"), path("jejich.txt")));
    const std::string file = read("jejich.txt");
    const std::string marker = "# public key: ";
    const size_t at = file.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The key runs from behind the marker to the end of its line. With the marker at 0, its 14
    // characters and a line end at 20, that is 6 characters from position 14.
    const std::string theirs =
        file.substr(at + marker.size(), file.find('\n', at) - at - marker.size());
    write("dopis.txt", kPlain);
    // Their key file is used as it came, so the window must also read the form in which the
    // package writes it.
    remember("keys", {theirs}, {path("jejich.txt")});
    encrypt("dopis.txt");
    ASSERT_TRUE(ui->messages().empty());
    ASSERT_TRUE(
        npm("decrypt '" + path("jejich.txt") + "'", path("dopis.txt.age"), path("npm.out")));
    EXPECT_TRUE(read("npm.out") == kPlain);

    // The other direction: the package encrypts for the same key, and the identity remembered
    // above opens the result.
    ASSERT_TRUE(npm("encrypt " + theirs, path("dopis.txt"), path("od-npm.age")));
    decrypt("od-npm.age");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_TRUE(read("od-npm.dec") == kPlain);
}
#endif

} // namespace
