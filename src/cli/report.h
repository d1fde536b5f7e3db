// Every line zuno-cli writes to standard error for a failure goes through
// here, so all of them read "zuno-cli: [subject: ]message".
#pragma once

#include <string_view>

namespace msg {
inline constexpr std::string_view kCannotOpen = "Soubor nelze otevřít!";
inline constexpr std::string_view kWrongPassword = "Nesprávné heslo! Přístup odepřen!";
inline constexpr std::string_view kIncomplete = "Nekompletní soubor!";
inline constexpr std::string_view kWriteFailed = "Soubor se nepodařilo zapsat!";
inline constexpr std::string_view kNotText =
    "Soubor není textový, formát .kry by jej poškodil! Použijte --format age.";
inline constexpr std::string_view kDamaged = "Soubor je poškozený nebo byl změněn!";
inline constexpr std::string_view kTooCostly =
    "Soubor žádá vyšší pracovní faktor scrypt, než tato verze dovolí!";
inline constexpr std::string_view kMadeForKey = "Soubor je zašifrován pro klíč, ne heslem!";
inline constexpr std::string_view kNoMemory = "Nedostatek paměti pro odvození klíče!";
inline constexpr std::string_view kNotVerified =
    "Nový soubor .age se nepodařilo ověřit, soubor .kry zůstává!";
inline constexpr std::string_view kCannotRemove = "Soubor .kry nelze odstranit!";
inline constexpr std::string_view kMismatch = "Hesla se neshodují! Zadejte je znovu!";
inline constexpr std::string_view kBadCharacters = "Heslo obsahuje znaky, které nelze použít!";
inline constexpr std::string_view kNoTerminal =
    "Heslo nelze zadat: chybí terminál, použijte --password-file!";
inline constexpr std::string_view kNoPassword = "Heslo nebylo zadáno!";
} // namespace msg

// subject is usually a file name, printed as its bytes; empty leaves it out.
void reportError(std::string_view subject, std::string_view message);
