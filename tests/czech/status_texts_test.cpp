// Every status of every engine against what zuno-cli prints, what the
// windows' box says and its caption; and both forms of one text.
#include "czech/status_texts.h"

#include "age/age_file.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lookup = std::function<std::optional<czech::StatusText>(uint8_t, const FileFailure&)>;

// One row of the tables below. The engines have separate status enums, so the status is held as a
// plain number and engine tells lookupFor which enum to cast it back to. line, box and caption are
// the three texts expected for that status and failure.
struct StatusCase {
    const char* engine;
    uint8_t status;
    FileFailure failure;
    const char* line; // nullptr: the run went through
    const char* box;
    const char* caption;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to describe a row in
    // its output. The status is cast to int because a uint8_t would be streamed as a character.
    friend void PrintTo(const StatusCase& c, std::ostream* os) {
        *os << c.engine << " " << int(c.status) << " at " << int(c.failure.which);
    }
};

// Wraps the three lookups, each with its own status type, in one signature so that a single test
// body serves all engines. A name other than "encrypt" and "decrypt" gets the age lookup, so a new
// engine needs its own branch before the last return.
Lookup lookupFor(const std::string& engine) {
    if (engine == "encrypt") {
        return [](uint8_t s, const FileFailure& f) {
            return czech::encryptStatusText(EncryptStatus(s), f);
        };
    }
    if (engine == "decrypt") {
        return [](uint8_t s, const FileFailure& f) {
            return czech::decryptStatusText(DecryptStatus(s), f);
        };
    }
    return
        [](uint8_t s, const FileFailure& f) { return czech::ageStatusText(age::AgeStatus(s), f); };
}

class StatusTable : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTable, GivesEachFrontEndItsText) {
    const StatusCase& c = GetParam();
    const auto text = lookupFor(c.engine)(c.status, c.failure);
    // A successful run must give no text at all. Returning here also keeps the null box and
    // caption of such a row out of the comparisons below.
    if (!c.line) {
        EXPECT_FALSE(text.has_value());
        return;
    }
    // This has to be an ASSERT: the lines after it dereference the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->line.utf8, c.line);
    EXPECT_EQ(text->box.utf8, c.box);
    EXPECT_EQ(text->caption.utf8, c.caption);
}

// The failures that go with a status. They matter most for the CannotOpen statuses, where the same
// status reads as kOpen with kInput but as kCreate with kOutput or kOutputIsInput.
constexpr FileFailure kNone{};
constexpr FileFailure kInput{FileFailure::Input, 2};
constexpr FileFailure kOutput{FileFailure::Output, 13};
constexpr FileFailure kOutputIsInput{FileFailure::OutputIsInput, 0};

constexpr const char* kOpen = "Soubor nelze otevřít!";
constexpr const char* kCreate = "Výstupní soubor nelze vytvořit!";
constexpr const char* kWrite = "Soubor se nepodařilo zapsat!";
constexpr const char* kWrong = "Nesprávné heslo! Přístup odepřen!";
constexpr const char* kDamaged = "Soubor je poškozený nebo byl změněn!";
// The leading space belongs to the expected captions; the comparison fails without it.
constexpr const char* kFile = " Chyba souboru!";
constexpr const char* kPassword = " Chyba hesla!";

// EncryptNotText is the row here whose two texts differ: the console line adds the advice to use
// --format age, a command-line option, and the box leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Kry, StatusTable,
    ::testing::Values(
        StatusCase{"encrypt", EncryptOk, kNone, nullptr, nullptr, nullptr},
        StatusCase{"encrypt", EncryptCannotOpen, kInput, kOpen, kOpen, kFile},
        StatusCase{"encrypt", EncryptCannotOpen, kOutput, kCreate, kCreate, kFile},
        StatusCase{"encrypt", EncryptCannotOpen, kOutputIsInput, kCreate, kCreate, kFile},
        StatusCase{"encrypt", EncryptWriteFailed, kOutput, kWrite, kWrite, kFile},
        StatusCase{"encrypt", EncryptNotText, kNone,
                   "Soubor není textový, formát .kry by jej poškodil! Použijte --format age.",
                   "Soubor není textový, formát .kry by jej poškodil!", kFile},
        StatusCase{"decrypt", DecryptOk, kNone, nullptr, nullptr, nullptr},
        StatusCase{"decrypt", DecryptCannotOpen, kInput, kOpen, kOpen, kFile},
        StatusCase{"decrypt", DecryptCannotOpen, kOutputIsInput, kCreate, kCreate, kFile},
        StatusCase{"decrypt", DecryptWrongKey, kNone, kWrong, kWrong, kPassword},
        StatusCase{"decrypt", DecryptIncomplete, kNone, "Nekompletní soubor!",
                   "Nekompletní soubor!", kFile},
        StatusCase{"decrypt", DecryptWriteFailed, kOutput, kWrite, kWrite, kFile}));

// The console line is often more exact than the box. AgeNotForKeys and AgeNoIdentityMatched have
// their own lines but show the wrong-password text in the box, AgeNoMemory shows kOpen there and
// AgeTooCostly kDamaged. AgeCannotOpen without a recorded failure reads like one on the input.
INSTANTIATE_TEST_SUITE_P(
    Age, StatusTable,
    ::testing::Values(StatusCase{"age", age::AgeOk, kNone, nullptr, nullptr, nullptr},
                      StatusCase{"age", age::AgeCannotOpen, kNone, kOpen, kOpen, kFile},
                      StatusCase{"age", age::AgeCannotOpen, kInput, kOpen, kOpen, kFile},
                      StatusCase{"age", age::AgeCannotOpen, kOutput, kCreate, kCreate, kFile},
                      StatusCase{"age", age::AgeWrongPassphrase, kNone, kWrong, kWrong, kPassword},
                      StatusCase{"age", age::AgeNotPassphrase, kNone,
                                 "Soubor je zašifrován pro klíč, ne heslem!",
                                 "Soubor je zašifrován pro klíč. Dešifrujte jej příkazem:\n"
                                 "zuno-cli decrypt -i SOUBOR-KLÍČŮ SOUBOR",
                                 kPassword},
                      StatusCase{"age", age::AgeNotForKeys, kNone,
                                 "Soubor je zašifrován heslem, ne pro klíč!", kWrong, kPassword},
                      StatusCase{"age", age::AgeNoIdentityMatched, kNone,
                                 "Soubor neotevře žádný ze zadaných klíčů!", kWrong, kPassword},
                      StatusCase{"age", age::AgeWriteFailed, kOutput, kWrite, kWrite, kFile},
                      StatusCase{"age", age::AgeDamaged, kNone, kDamaged, kDamaged, kFile},
                      StatusCase{"age", age::AgeNoMemory, kNone,
                                 "Nedostatek paměti pro odvození klíče!", kOpen, kFile},
                      StatusCase{"age", age::AgeTooCostly, kNone,
                                 "Soubor žádá vyšší pracovní faktor scrypt, než tato verze dovolí!",
                                 kDamaged, kFile},
                      StatusCase{"age", age::AgeHeaderTooLarge, kNone,
                                 "Příliš mnoho příjemců: hlavička souboru by přesáhla 64 MiB!",
                                 "Příliš mnoho příjemců: hlavička souboru by přesáhla 64 MiB!",
                                 kFile}));

// The two forms are one text: the Windows-1250 bytes read back as the UTF-8.
TEST(CzechText, HoldsBothForms) {
    // constexpr makes the compiler work out both forms, so a text that cz cannot convert in a
    // constant expression would stop the build. In Windows-1250 each letter is one byte, for
    // example 0x9D for ť, which takes two bytes in UTF-8.
    constexpr auto text = czech::cz(u8"Žluťoučký kůň");
    EXPECT_EQ(text.utf8(), "Žluťoučký kůň");
    EXPECT_EQ(text.cp1250(), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    // Joining a finished text with a new literal must extend both forms alike, including the
    // letters that came from the first part.
    constexpr auto joined = czech::cz(text, u8" úpěl ódy");
    EXPECT_EQ(joined.utf8(), "Žluťoučký kůň úpěl ódy");
    // The literal is broken before "dy" because a hex escape takes in every hex digit after it:
    // unbroken, the d would join F3 as a third digit.
    EXPECT_EQ(joined.cp1250(), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xEC"
                               "l \xF3"
                               "dy");
}

} // namespace
