// Every text that the program's windows, menu, dialog and messages show,
// as Windows-1250 bytes.
#pragma once

#include "czech/status_texts.h"
#include "ui/cp1250_text.h"

#include <vector>

namespace ui::texts {

// Main window
inline constexpr auto form1Caption = cz(u8" ZUNO - Program pro šifrování souborů");
// Each cz call runs at compile time, so these constants already hold their converted bytes and
// cost no conversion at run time.
inline constexpr auto label1 = cz(u8"Aktuální soubor:");
inline constexpr auto label3 = cz(u8"Program pro šifrování souborů");
inline constexpr auto passwordLabel = cz(u8"Heslo:");
inline constexpr auto confirmLabel = cz(u8"Potvrzení hesla:");
// The & marks the letter that Alt picks. Within the main window Š, D, P and K must stay distinct,
// and so must the menu bar's S and N.
inline constexpr auto encryptBtn = cz(u8"&Šifrování");
inline constexpr auto encryptHint = cz(u8"Zašifruje načtený soubor po zadání hesla");
inline constexpr auto decryptBtn = cz(u8"&Dešifrování");
inline constexpr auto decryptHint =
    cz(u8"Dešifruje zašifrovaný soubor po zadání hesla (potvrzení není požadováno)");
inline constexpr auto openFileBtn = cz(u8"&Procházet ...");
inline constexpr auto closeButton = cz(u8"&Konec");
inline constexpr auto contentsButton = cz(u8"Obsah souboru");
inline constexpr auto formatAgeIndicator = cz(u8"Formát: age (silná ochrana)");
inline constexpr auto formatKryIndicator = cz(u8"Formát: .kry (slabá ochrana, pro starší verze)");
// The designed four keep their places (and indices); age's come after.
inline constexpr auto filter =
    cz(u8"Textové soubory (*.txt)|*.txt|Zašifrované soubory (*.kry)|*.kry|"
       u8"Dešifrované soubory (*.dec)|*.dec|Všechny soubory (*.*)|*.*|"
       u8"Soubory age (*.age)|*.age|Zašifrované soubory (*.kry; *.age)|*.kry;*.age");

// Main menu
inline constexpr auto menuFile = cz(u8"&Soubor");
inline constexpr auto menuOpen = cz(u8"&Otevřít");
// A lone dash as a menu item's caption draws a separator line.
inline constexpr auto menuLine = cz(u8"-");
inline constexpr auto menuClose = cz(u8"&Konec");
inline constexpr auto menuShowDecrypted = cz(u8"&Zobrazit dešifrovaný text");
// The & stands before "age" here and before "pro" in the next text, as both begin with the same
// word and need different letters.
inline constexpr auto menuFormatAge = cz(u8"Šifrovat do formátu &age (silná ochrana)");
inline constexpr auto menuFormatKry =
    cz(u8"Šifrovat do formátu .kry (&pro starší verze, slabá ochrana)");
inline constexpr auto menuHelp = cz(u8"&Nápověda");
inline constexpr auto menuAbout = cz(u8"&O programu");

// Viewer and About window
inline constexpr auto form2Caption = cz(u8" Obsah souboru:");
// Ends in a space, unlike form2Caption, so that a name can follow directly.
inline constexpr auto viewerCaptionPrefix = cz(u8" Obsah souboru: ");
inline constexpr auto viewerDecryptedPrefix = cz(u8" Obsah souboru (dešifrováno, neuloženo): ");
inline constexpr auto memo1 = cz(u8"Memo1");
// Has no & letter; the keys window's button with this caption answers to Esc instead.
inline constexpr auto closeWindow = cz(u8"Zavřít");
inline constexpr auto form3Caption = cz(u8" O programu");

// Progress window
inline constexpr auto encryptingCaption = cz(u8" Probíhá šifrování");
inline constexpr auto decryptingCaption = cz(u8" Probíhá dešifrování");
// The ellipsis is one character and a single byte in Windows-1250, not three dots as in
// openFileBtn.
inline constexpr auto derivingKey = cz(u8"Odvozuji klíč z hesla…");
// progressText puts this between the share and the clock, as in "42 %" + ", zbývá " + "1:05", so
// the leading comma and the trailing space are both needed.
inline constexpr auto timeLeft = cz(u8", zbývá ");
inline constexpr auto cancelBtn = cz(u8"&Zrušit");

// Messages and their captions; those that zuno-cli shows as well come
// from czech/status_texts.h.
inline constexpr auto passwordsDiffer = cz(czech::kPasswordsDiffer);
// Takes the cz overload for a text that is already converted, so the wording is changed in the
// czech headers and not here.
inline constexpr auto passwordCheck = cz(czech::kPasswordCheck);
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
// Joins the shared sentence and a hint that only the window gives; the hint starts with a space to
// part the two. jobMessage shows it in place of the plain notText wording. It names the menu
// "Soubor", so it must change together with menuFile.
inline constexpr auto notTextChooseAge =
    cz(czech::cz(czech::kNotText, u8" Zvolte v nabídce Soubor formát age."));
inline constexpr auto emptyPassword = cz(czech::kEmptyPassword);
// From here on the texts are the window's own, written as literals rather than taken from the
// shared tables.
inline constexpr auto tooLargeToShow = cz(u8"Soubor je příliš velký k zobrazení!");
inline constexpr auto noFileChosen = cz(u8"Není vybrán žádný soubor!");
inline constexpr auto error = cz(u8"Chyba");

// All of the above, for checks over every text.
std::vector<vcl::String> all();

} // namespace ui::texts
