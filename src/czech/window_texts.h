// Every text that the program's windows, menu, dialog and messages show;
// the windows take them as Windows-1250 bytes.
#pragma once

#include "czech/czech_text.h"
#include "czech/status_texts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace czech::window {

// The form layer's strings hold designed texts as Windows-1250 bytes, so
// a window's text turns into those bytes where a string is wanted.
template <size_t N> struct WindowText {
    // Keeps both forms, though the conversion below reads only the Windows-1250 one.
    CzechText<N> text;

    // Each conversion makes a new string, its length taken from the stored size and not from a
    // terminator. The bytes are Windows-1250, so code that expects UTF-8 would garble every
    // accented letter.
    operator std::string() const { return std::string(text.cp1250()); }
};

// The call must name czech::cz in full, because the cz declared here hides the outer one and would
// otherwise call itself. The array size N counts the terminator, which is why it is also the
// capacity of both forms.
template <size_t N> consteval WindowText<N> cz(const char8_t (&utf8)[N]) {
    return {czech::cz(utf8)};
}

// A text that zuno-cli shows as well, from its one home.
template <size_t N> consteval WindowText<N> cz(const CzechText<N>& text) {
    // Wraps the finished text without converting it again, so the window and zuno-cli cannot drift
    // apart in wording.
    return {text};
}

// Main window
inline constexpr auto form1Caption = cz(u8" ZUNO - Program pro šifrování souborů");
inline constexpr auto label1 = cz(u8"Aktuální soubor:");
inline constexpr auto label3 = cz(u8"Program pro šifrování souborů");
inline constexpr auto passwordLabel = cz(u8"Heslo:");
inline constexpr auto confirmLabel = cz(u8"Potvrzení hesla:");
// The ampersand is not shown as such: it marks the next letter as the access key, here Š. The
// buttons of this window use Š, D, P and K, so a new one needs another letter.
inline constexpr auto encryptBtn = cz(u8"&Šifrování");
inline constexpr auto encryptHint = cz(u8"Zašifruje načtený soubor po zadání hesla");
inline constexpr auto decryptBtn = cz(u8"&Dešifrování");
inline constexpr auto decryptHint =
    cz(u8"Dešifruje zašifrovaný soubor po zadání hesla (potvrzení není požadováno)");
inline constexpr auto openFileBtn = cz(u8"&Procházet ...");
inline constexpr auto closeButton = cz(u8"&Konec");
inline constexpr auto contentsButton = cz(u8"Obsah souboru");
// The words in parentheses also stand in the menu items that choose the format, menuFormatAge and
// menuFormatKry; change them together, or the window will rate a format differently from its menu.
inline constexpr auto formatAgeIndicator = cz(u8"Formát: age (silná ochrana)");
inline constexpr auto formatKryIndicator = cz(u8"Formát: .kry (slabá ochrana, pro starší verze)");
inline constexpr auto formatKeysIndicator = cz(u8"Formát: age pro klíče příjemců (silná ochrana)");
// The designed four keep their places (and indices); age's come after.
inline constexpr auto filter =
    cz(u8"Textové soubory (*.txt)|*.txt|Zašifrované soubory (*.kry)|*.kry|"
       u8"Dešifrované soubory (*.dec)|*.dec|Všechny soubory (*.*)|*.*|"
       u8"Soubory age (*.age)|*.age|Zašifrované soubory (*.kry; *.age)|*.kry;*.age");

// Main menu
inline constexpr auto menuFile = cz(u8"&Soubor");
inline constexpr auto menuOpen = cz(u8"&Otevřít");
// A lone hyphen is the usual menu caption for a separator line, so it is not a word to translate.
inline constexpr auto menuLine = cz(u8"-");
inline constexpr auto menuClose = cz(u8"&Konec");
inline constexpr auto menuShowDecrypted = cz(u8"&Zobrazit dešifrovaný text");
inline constexpr auto menuFormatAge = cz(u8"Šifrovat do formátu &age (silná ochrana)");
inline constexpr auto menuFormatKry =
    cz(u8"Šifrovat do formátu .kry (&pro starší verze, slabá ochrana)");
inline constexpr auto menuFormatKeys = cz(u8"Šifrovat pro &klíče příjemců (age)");
// The ellipsis is one character from the letter table, not three full stops as in openFileBtn.
// This text takes 11 bytes in UTF-8 (í and č two each, the ellipsis three) but 7 in Windows-1250.
inline constexpr auto menuKeys = cz(u8"&Klíče…");
inline constexpr auto menuHelp = cz(u8"&Nápověda");
inline constexpr auto menuAbout = cz(u8"&O programu");

// Viewer and About window
inline constexpr auto form2Caption = cz(u8" Obsah souboru:");
// Unlike form2Caption, this prefix ends in a space, so that whatever is appended does not run into
// the colon.
inline constexpr auto viewerCaptionPrefix = cz(u8" Obsah souboru: ");
inline constexpr auto viewerDecryptedPrefix = cz(u8" Obsah souboru (dešifrováno, neuloženo): ");
inline constexpr auto memo1 = cz(u8"Memo1");
// An example of the two forms: 8 bytes in UTF-8, as ř and í take two each, and 6 in Windows-1250,
// where they are 0xF8 and 0xED.
inline constexpr auto closeWindow = cz(u8"Zavřít");
inline constexpr auto form3Caption = cz(u8" O programu");

// Progress window
inline constexpr auto encryptingCaption = cz(u8" Probíhá šifrování");
inline constexpr auto decryptingCaption = cz(u8" Probíhá dešifrování");
inline constexpr auto derivingKey = cz(u8"Odvozuji klíč z hesla…");
// A fragment for the middle of a line: the comma joins it to the text before, and the closing
// space parts it from the time after it.
inline constexpr auto timeLeft = cz(u8", zbývá ");
inline constexpr auto cancelBtn = cz(u8"&Zrušit");

// The keys window
inline constexpr auto form5Caption = cz(u8" Klíče");
inline constexpr auto recipientsLabel = cz(u8"Příjemci (veřejné klíče, pro které se šifruje):");
inline constexpr auto addRecipientBtn = cz(u8"Přid&at");
inline constexpr auto loadRecipientsBtn = cz(u8"&Načíst ze souboru…");
inline constexpr auto removeRecipientBtn = cz(u8"&Odebrat");
// The same word as removeRecipientBtn with the access key on another letter, E instead of O,
// because both buttons are in one window.
inline constexpr auto removeIdentityBtn = cz(u8"Od&ebrat");
inline constexpr auto identitiesLabel = cz(u8"Vaše klíče (soubory, které dešifrují):");
inline constexpr auto addIdentityBtn = cz(u8"Přidat &soubor…");
inline constexpr auto newKeyBtn = cz(u8"&Vytvořit nový klíč…");
inline constexpr auto publicKeyLabel =
    cz(u8"Veřejný klíč nového klíče (pošlete jej odesílatelům):");
// Descriptions and patterns alternate between the bars, here two pairs. A missing bar or pattern
// would shift every later pair, and a reordering would change the index by which a filter is
// chosen.
inline constexpr auto keyFilter = cz(u8"Textové soubory (*.txt)|*.txt|Všechny soubory (*.*)|*.*");

// Messages and their captions; those that zuno-cli shows as well come
// from czech/status_texts.h.
inline constexpr auto passwordsDiffer = cz(czech::kPasswordsDiffer);
inline constexpr auto passwordCheck = cz(czech::kPasswordCheck);
inline constexpr auto keyError = cz(czech::kKeyError);
inline constexpr auto passwordUnusable = cz(czech::kPasswordUnusable);
inline constexpr auto wrongPassword = cz(czech::kWrongPassword);
inline constexpr auto passwordError = cz(czech::kPasswordError);
inline constexpr auto incompleteFile = cz(czech::kIncomplete);
inline constexpr auto fileError = cz(czech::kFileError);
inline constexpr auto cannotOpen = cz(czech::kCannotOpen);
inline constexpr auto cannotCreate = cz(czech::kCannotCreate);
inline constexpr auto cannotWrite = cz(czech::kWriteFailed);
inline constexpr auto damagedFile = cz(czech::kDamaged);
inline constexpr auto notText = cz(czech::kNotText);
// The inner call joins the shared text and the added advice, and the outer one wraps the result
// for the windows. Nothing is put between the two parts, so the addition starts with its own
// space. It names the menu by the caption in menuFile and the format offered by menuFormatAge;
// renaming either would send the user to something he cannot find.
inline constexpr auto notTextChooseAge =
    cz(czech::cz(czech::kNotText, u8" Zvolte v nabídce Soubor formát age."));
inline constexpr auto emptyPassword = cz(czech::kEmptyPassword);
inline constexpr auto tooLargeToShow = cz(u8"Soubor je příliš velký k zobrazení!");
inline constexpr auto noFileChosen = cz(u8"Není vybrán žádný soubor!");
inline constexpr auto error = cz(u8"Chyba");

// All of the above as the windows take them, for checks over every text.
std::vector<std::string> all();

} // namespace czech::window
