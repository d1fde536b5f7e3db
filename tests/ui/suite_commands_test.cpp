// Encrypt and decrypt from the main window: the password check, the files
// written and the messages.
#include "age/age_file.h"
#include "ui/Unit1.h"
#include "ui_suite_fixture.h"

namespace {

namespace fs = std::filesystem;

// RFC 1321, A.5 test suite.
constexpr const char* kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
// MD5 of no bytes, the header expected when both password fields are left empty.
constexpr const char* kMd5Empty = "d41d8cd98f00b204e9800998ecf8427e";

constexpr const char* kMismatch = "Hesla se neshodují! Zadejte je znovu!";
constexpr const char* kPasswordCheck = "Ověření hesla";

// The text counts as "Ahoj\nsvete\n", 11 bytes, since CR LF is read as one LF. Five blanks fill
// the 16-byte block, and the 16-byte digest before it makes 32. Decryption writes each LF as CR LF
// and keeps the blanks, so 18 bytes come back, not the original 12.
TEST_F(UiSuite, RoundTripWritesKryWithDigestHeaderAndDecryptsBack) {
    chooseKry();
    write("dopis.txt", "Ahoj\r\nsvete\n");
    choose("dopis.txt");
    passwords("abc", "abc");
    ui->click("Form1", "EncryptBtn");
    const std::string kry = read("dopis.txt.kry");
    ASSERT_EQ(kry.size(), 32u);
    EXPECT_EQ(headerHex(kry), kMd5Abc);

    choose("dopis.txt.kry");
    ui->click("Form1", "DecryptBtn");
    EXPECT_EQ(read("dopis.txt.dec"), "Ahoj\r\nsvete\r\n     ");
    EXPECT_TRUE(ui->messages().empty()); // success is silent
}

// No password is typed here: the fields are empty from the start, and two empty texts pass the
// check.
TEST_F(UiSuite, EmptyPasswordsAreEqualAndKeyIsDigestOfNothing) {
    chooseKry();
    write("a.txt", "x");
    choose("a.txt");
    ui->click("Form1", "EncryptBtn");
    EXPECT_EQ(headerHex(read("a.txt.kry")), kMd5Empty);
    EXPECT_TRUE(ui->messages().empty());
}

// A pair of texts that are close but not equal; the check must compare them exactly.
struct Mismatch {
    const char* name;
    const char* password;
    const char* confirmation;
};

class PasswordMismatch : public UiSuite, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(PasswordMismatch, IsRefusedBeforeAnyFileIsWritten) {
    chooseKry();
    write("a.txt", "text");
    choose("a.txt");
    passwords(GetParam().password, GetParam().confirmation);
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage(kMismatch, kPasswordCheck);
    EXPECT_FALSE(exists("a.txt.kry"));
}

// The pairs differ in letter case, in a trailing blank, in one side being empty and in a
// diacritic, so a comparison that trims, folds case or drops accents would fail one of them.
INSTANTIATE_TEST_SUITE_P(Texts, PasswordMismatch,
                         ::testing::Values(Mismatch{"LetterCase", "Heslo", "heslo"},
                                           Mismatch{"TrailingBlank", "heslo", "heslo "},
                                           Mismatch{"EmptyConfirmation", "heslo", ""},
                                           Mismatch{"CzechLetter", "šifra", "sifra"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The password accepted before stays in memory but is not used.
TEST_F(UiSuite, MismatchAfterAnAcceptedPasswordStopsTheCommand) {
    chooseKry();
    write("a.txt", "text");
    choose("a.txt");
    passwords("abc", "abc");
    ui->click("Form1", "EncryptBtn");
    // The first run's output has to go, otherwise the last check could not tell whether the second
    // click wrote a file.
    ASSERT_TRUE(std::filesystem::remove(path("a.txt.kry")));
    passwords("abc", "abd");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage(kMismatch, kPasswordCheck);
    EXPECT_FALSE(exists("a.txt.kry"));
}

TEST_F(UiSuite, DecryptAlsoWantsTheConfirmation) {
    // The content is arbitrary, because the command must stop at the confirmation before the
    // file's bytes matter.
    write("a.txt.kry", std::string(32, 'k'));
    choose("a.txt.kry");
    passwords("abc", "");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage(kMismatch, kPasswordCheck);
    EXPECT_FALSE(exists("a.txt.dec"));
}

// The file is made with "abc" and opened with "abd". The password fields match each other, so the
// refusal comes from the digest in the file's header and not from the confirmation check.
TEST_F(UiSuite, WrongPasswordIsToldAndNothingIsWritten) {
    chooseKry();
    write("a.txt", "tajne");
    choose("a.txt");
    passwords("abc", "abc");
    ui->click("Form1", "EncryptBtn");
    choose("a.txt.kry");
    passwords("abd", "abd");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Nesprávné heslo! Přístup odepřen!", " Chyba hesla!");
    EXPECT_FALSE(exists("a.txt.dec"));
}

TEST_F(UiSuite, IncompleteFileIsToldAndWholeBlocksKept) {
    chooseKry();
    // Exactly 16 bytes with no line end make one full block without padding, so the .kry has 32
    // bytes. The 7 added below make 39: one whole block after the header, which is kept, and a
    // rest too short to decrypt.
    write("a.txt", "0123456789abcdef");
    choose("a.txt");
    passwords("abc", "abc");
    ui->click("Form1", "EncryptBtn");
    write("a.txt.kry", read("a.txt.kry") + "1234567");
    choose("a.txt.kry");
    ui->click("Form1", "DecryptBtn");
    expectOnlyMessage("Nekompletní soubor!", " Chyba souboru!");
    EXPECT_EQ(read("a.txt.dec"), "0123456789abcdef");
}

// A zero byte (UTF-16 here) or text after a 0x1A (the PNG signature) would
// not come back from decryption.
TEST_F(UiSuite, FileThatIsNotTextIsRefusedAndTheOldKryKept) {
    // Chosen once before the loop, yet ui->start() runs in each pass: the format has to survive a
    // new start.
    chooseKry();
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, at which a plain C string would end. The first literal is
    // split after \xFE because the following A is a hex digit and would be read as part of the
    // escape.
    for (const std::string& file : {"\xFF\xFE"
                                    "A\0h\0o\0j\0"s,
                                    "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s}) {
        ui->start();
        write("obrazek", file);
        write("obrazek.kry", "older");
        choose("obrazek");
        passwords("abc", "abc");
        ui->click("Form1", "EncryptBtn");
        expectOnlyMessage("Soubor není textový, formát .kry by jej poškodil! Zvolte v nabídce "
                          "Soubor formát age.",
                          " Chyba souboru!");
        // The old output must be untouched, so the input has to be judged before the .kry is
        // replaced.
        EXPECT_EQ(read("obrazek.kry"), "older");
        EXPECT_EQ(read("obrazek"), file);
    }
}

TEST_F(UiSuite, CommandsWithoutAChosenFileSaySo) {
    for (const char* command : {"EncryptBtn", "DecryptBtn"}) {
        ui->start();
        ui->click("Form1", command);
        expectOnlyMessage("Není vybrán žádný soubor!", "Chyba");
    }
}

// The dialog takes a name that does not exist, and the failure is told only when a command opens
// it. The empty passwords match, so the password check does not get in first.
TEST_F(UiSuite, MissingFileCannotBeOpened) {
    chooseKry();
    for (const char* command : {"EncryptBtn", "DecryptBtn"}) {
        ui->start();
        choose("neni-tu.txt");
        ui->click("Form1", command);
        expectOnlyMessage("Soubor nelze otevřít!", " Chyba souboru!");
    }
}

// What stands in the way of a run, for the cases below.
enum class Obstacle {
    FolderAsKry,    // a folder named a.txt.kry
    ReadOnlyKry,    // a.txt.kry read-only
    FolderAsDec,    // a folder named a.txt.dec
    OutputIsInput,  // b.dec, a .kry file whose output name is its own
    FolderAsAgeDec, // c.age, an age file, and a folder named c.dec
    LinkAsKry,      // a.txt.kry, a link to nothing that another could make
};

// One case: the obstacle to set up, the file chosen, the button clicked and the message expected.
// The caption is the same for all.
struct FileMessage {
    const char* name;
    Obstacle obstacle;
    const char* chosen;
    const char* command;
    const char* text;
};

class FileMessages : public UiSuite, public ::testing::WithParamInterface<FileMessage> {};

// Collects what AgeWriter puts out in memory, so a test can write it to a file afterwards. It
// never reports a failed write.
class StringSink : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

// "Soubor nelze otevřít!" is for the input (see MissingFileCannotBeOpened);
// an output that cannot be created, one that would be the input among
// them, says so. Nothing is written.
TEST_P(FileMessages, TellTheInputFromTheOutput) {
    chooseKry();
    const FileMessage& c = GetParam();
    write("a.txt", "text");
    choose("a.txt");
    passwords("abc", "abc");
    // Every case starts with a successful encryption. Its a.txt.kry is the input for the
    // decryption case, the material for b.dec and the file that some obstacles replace.
    ui->click("Form1", "EncryptBtn");
    ASSERT_TRUE(exists("a.txt.kry"));
    switch (c.obstacle) {
    case Obstacle::FolderAsKry:
        // The file has to be removed first, as a folder cannot take a name in use.
        fs::remove(path("a.txt.kry"));
        fs::create_directory(path("a.txt.kry"));
        break;
    case Obstacle::ReadOnlyKry:
        fs::permissions(path("a.txt.kry"), fs::perms::owner_read | fs::perms::group_read);
        break;
    case Obstacle::FolderAsDec:
        fs::create_directory(path("a.txt.dec"));
        break;
    case Obstacle::OutputIsInput:
        // Replacing the extension of b.dec with .dec gives b.dec again, so the output would be the
        // very file being read.
        write("b.dec", read("a.txt.kry"));
        break;
    // The braces are needed: without them the later case label would jump past the initialised
    // locals, which C++ does not allow. finish() must come before sink.bytes is used, or the age
    // file would be incomplete.
    case Obstacle::FolderAsAgeDec: {
        StringSink sink;
        age::AgeWriter writer(sink, "abc", {10, false});
        writer.finish();
        write("c.age", sink.bytes);
        fs::create_directory(path("c.dec"));
        break;
    }
    case Obstacle::LinkAsKry:
        fs::remove(path("a.txt.kry"));
        // The target is missing, so opening the link for writing in the usual way would create
        // "nowhere" in the test's folder.
        fs::create_symlink(path("nowhere"), path("a.txt.kry"));
        break;
    }
    // Counted after the obstacle is in place, so an equal count at the end means that the refused
    // command left no new file, not even a temporary one.
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    const std::string kept = exists("b.dec") ? read("b.dec") : "";
    ui->start();
    choose(c.chosen);
    passwords("abc", "abc");
    ui->click("Form1", c.command);
    expectOnlyMessage(c.text, " Chyba souboru!");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
    // Opening the output for writing would have emptied the input, so its bytes are compared with
    // the copy taken before the run.
    if (c.obstacle == Obstacle::OutputIsInput) {
        EXPECT_EQ(read("b.dec"), kept);
    }
    // The link itself must remain and its target must not appear. The return skips the permissions
    // call below, which follows links and would throw on a missing target.
    if (c.obstacle == Obstacle::LinkAsKry) {
        EXPECT_TRUE(fs::is_symlink(path("a.txt.kry")));
        EXPECT_FALSE(exists("nowhere"));
        return;
    }
    // Gives back the write permission that ReadOnlyKry took away; in the other cases it changes
    // nothing that matters.
    fs::permissions(path("a.txt.kry"), fs::perms::owner_write, fs::perm_options::add);
}

constexpr const char* kCannotCreate = "Výstupní soubor nelze vytvořit!";

INSTANTIATE_TEST_SUITE_P(
    Cases, FileMessages,
    ::testing::Values(FileMessage{"EncryptIntoAFolder", Obstacle::FolderAsKry, "a.txt",
                                  "EncryptBtn", kCannotCreate},
                      FileMessage{"EncryptOverAReadOnlyFile", Obstacle::ReadOnlyKry, "a.txt",
                                  "EncryptBtn", kCannotCreate},
                      FileMessage{"DecryptIntoAFolder", Obstacle::FolderAsDec, "a.txt.kry",
                                  "DecryptBtn", kCannotCreate},
                      FileMessage{"DecryptOntoItself", Obstacle::OutputIsInput, "b.dec",
                                  "DecryptBtn", kCannotCreate},
                      FileMessage{"AgeDecryptIntoAFolder", Obstacle::FolderAsAgeDec, "c.age",
                                  "DecryptBtn", kCannotCreate}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Kept apart because creating a symbolic link on Windows can need a special privilege.
INSTANTIATE_TEST_SUITE_P(Links, FileMessages,
                         ::testing::Values(FileMessage{"EncryptOverALinkToNothing",
                                                       Obstacle::LinkAsKry, "a.txt", "EncryptBtn",
                                                       kCannotCreate}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The copies the commands make of the password are wiped once each ends,
// whichever way; the edit fields keep what was typed.
TEST_F(UiSuite, PasswordCopiesAreGoneOnceACommandEnds) {
    chooseKry();
    write("a.txt", "x");
    // The order counts: the first pass writes the a.txt.kry that the second one decrypts.
    for (const auto& [file, button] :
         {std::pair{"a.txt", "EncryptBtn"}, {"a.txt.kry", "DecryptBtn"}}) {
        choose(file);
        passwords("tajné", "tajné");
        ui->click("Form1", button);
        EXPECT_TRUE(heslo.empty() && potvrzeni.empty() && hesloStr.empty() &&
                    potvrzeniStr.empty() && overeneHeslo.empty())
            << button;
        EXPECT_EQ(ui->text("Form1", "PasswordEdit"), "tajné");
    }
    EXPECT_TRUE(ui->messages().empty());
    // The third way out, a refusal at the password check, must wipe the copies as well.
    passwords("tajné", "jiné");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage("Hesla se neshodují! Zadejte je znovu!", kPasswordCheck);
    EXPECT_TRUE(heslo.empty() && potvrzeni.empty() && hesloStr.empty() && potvrzeniStr.empty() &&
                overeneHeslo.empty());
}

// The same key on every system, whatever its code page.
TEST_F(UiSuite, CzechPasswordGivesTheKeyOfItsWindows1250Bytes) {
    chooseKry();
    write("a.txt", "x");
    choose("a.txt");
    passwords("čeština", "čeština");
    ui->click("Form1", "EncryptBtn");
    // In Windows-1250 č is E8 and š is 9A, one byte each, where UTF-8 would take two and give
    // another digest. The literal is split after \xE8 because the next letter, e, is a hex digit.
    EXPECT_EQ(headerHex(read("a.txt.kry")), md5Hex("\xE8"
                                                   "e\x9Atina"));
}

TEST_F(UiSuite, PasswordThatWindows1250CannotHoldIsRefused) {
    chooseKry();
    write("a.txt", "x");
    choose("a.txt");
    // Both fields hold the same text, so the comparison passes and the refusal comes from the
    // conversion to Windows-1250, which has no such characters.
    passwords("heslo密码", "heslo密码");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage("Heslo obsahuje znaky, které nelze použít!", kPasswordCheck);
    EXPECT_FALSE(exists("a.txt.kry"));
}

TEST_F(UiSuite, MismatchIsToldAloneEvenWithUnusableLetters) {
    chooseKry();
    write("a.txt", "x");
    choose("a.txt");
    // Two faults at once: the texts differ and one cannot be converted. The comparison has to come
    // first, and only its message may appear.
    passwords("heslo日本", "heslo");
    ui->click("Form1", "EncryptBtn");
    expectOnlyMessage(kMismatch, kPasswordCheck);
}

} // namespace
