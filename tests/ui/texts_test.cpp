// The designed texts are Windows-1250 bytes.
#include "ui/messages.h"
#include "ui/texts.h"

#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "vcl/sysutils.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

TEST(Texts, CzechLettersAreWindows1250Bytes) {
    EXPECT_EQ(vcl::String(texts::encryptBtn), "&\x8A"
                                              "ifrov\xE1n\xED");
    EXPECT_EQ(vcl::String(texts::menuOpen), "&Otev\xF8\xEDt");
    // A hex escape takes in every hex digit that follows it, so the literal is split before "en":
    // unsplit, \xF8e would be one escape too large for a char. The same holds for "da" below.
    EXPECT_EQ(vcl::String(texts::passwordCheck), "Ov\xEC\xF8"
                                                 "en\xED hesla");
    EXPECT_EQ(vcl::String(texts::closeWindow), "Zav\xF8\xEDt");
    // 0x9A is the small š, as 0x8A above is the capital one; ISO 8859-2 has both letters
    // elsewhere, so these bytes tell the two code pages apart.
    EXPECT_EQ(vcl::String(texts::form1Caption), " ZUNO - Program pro \x9A"
                                                "ifrov\xE1n\xED soubor\xF9");
    EXPECT_EQ(vcl::String(texts::menuHelp), "&N\xE1pov\xEC"
                                            "da");
}

TEST(Texts, NonAsciiTextsAreNotUtf8AndReadBackAsWritten) {
    for (const vcl::String& text : texts::all()) {
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        // Pure ASCII is valid UTF-8 too and would fail the check, so such texts are passed over.
        // In the others a Windows-1250 letter breaks UTF-8: in "N\xE1pov" the byte E1 would open a
        // sequence of three bytes, but "p" cannot continue it.
        if (!ascii) {
            EXPECT_FALSE(vcl::isValidUtf8(text)) << vcl::displayUtf8(text);
        }
    }
    EXPECT_EQ(vcl::displayUtf8(texts::noFileChosen), "Není vybrán žádný soubor!");
}

// One row for either direction: decrypt picks the enum that status is turned back into, so it must
// agree with the constant used in the row.
struct StatusCase {
    bool decrypt;
    uint8_t status;
    const char* text; // nullptr: no message
    const char* caption;
};

class StatusMessage : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusMessage, MatchesTheRun) {
    const StatusCase& c = GetParam();
    const auto message = c.decrypt ? decryptMessage(DecryptStatus(c.status))
                                   : encryptMessage(EncryptStatus(c.status));
    if (!c.text) {
        EXPECT_FALSE(message.has_value());
        // Returns before the caption is looked at, which is null in these rows as well.
        return;
    }
    // Must be an ASSERT: reading through an empty optional below would be undefined.
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(vcl::displayUtf8(message->text), c.text);
    EXPECT_EQ(vcl::displayUtf8(message->caption), c.caption);
}

// The expected texts are UTF-8 and are compared after displayUtf8(). The blank that opens each
// caption is part of it and is compared too.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusMessage,
    ::testing::Values(
        StatusCase{false, EncryptOk, nullptr, nullptr},
        StatusCase{false, EncryptCannotOpen, "Soubor nelze otevřít!", " Chyba souboru!"},
        StatusCase{false, EncryptWriteFailed, "Soubor se nepodařilo zapsat!", " Chyba souboru!"},
        StatusCase{false, EncryptNotText,
                   "Soubor není textový, formát .kry by jej poškodil! Zvolte v nabídce Soubor "
                   "formát age.",
                   " Chyba souboru!"},
        StatusCase{true, DecryptOk, nullptr, nullptr},
        StatusCase{true, DecryptCannotOpen, "Soubor nelze otevřít!", " Chyba souboru!"},
        StatusCase{true, DecryptWrongKey, "Nesprávné heslo! Přístup odepřen!", " Chyba hesla!"},
        StatusCase{true, DecryptIncomplete, "Nekompletní soubor!", " Chyba souboru!"},
        StatusCase{true, DecryptWriteFailed, "Soubor se nepodařilo zapsat!", " Chyba souboru!"}));

} // namespace
