// Every line zuno-cli writes to standard error for a failure goes through
// here, so all of them read "zuno-cli: [subject: ]message[ (detail)]".
#pragma once

#include "czech/status_texts.h"

#include <string_view>

namespace msg {
// The texts that the windows show as well, from their one home.
inline constexpr std::string_view kCannotOpen = czech::kCannotOpen.utf8();
inline constexpr std::string_view kCannotCreate = czech::kCannotCreate.utf8();
inline constexpr std::string_view kWriteFailed = czech::kWriteFailed.utf8();
inline constexpr std::string_view kMismatch = czech::kPasswordsDiffer.utf8();
inline constexpr std::string_view kBadCharacters = czech::kPasswordUnusable.utf8();

inline constexpr std::string_view kWrittenBefore =
    "Výstupní soubor už v tomto běhu vznikl, znovu se nepřepíše!";
inline constexpr std::string_view kNotVerified =
    "Nový soubor .age se nepodařilo ověřit, soubor .kry zůstává!";
inline constexpr std::string_view kCannotRemove = "Soubor .kry nelze odstranit, zůstává!";
inline constexpr std::string_view kNoTerminal =
    "Heslo nelze zadat: chybí terminál, použijte --password-file!";
inline constexpr std::string_view kNoPassword = "Heslo nebylo zadáno!";
inline constexpr std::string_view kEmptyPassword = czech::kEmptyPassword.utf8();
inline constexpr std::string_view kPasswordTooLong = "Heslo je delší než 4096 bajtů!";
inline constexpr std::string_view kTypedPasswordTooLong = "Heslo je delší než 4095 bajtů!";
inline constexpr std::string_view kPasswordNotUtf8 =
    "Heslo v souboru není v UTF-8 ani ve Windows-1250! Uložte soubor s heslem v UTF-8.";
inline constexpr std::string_view kOutputForOne =
    "Volba -o patří jen k jednomu souboru! Nápověda: zuno-cli --help";
inline constexpr std::string_view kNoOutputName =
    "Chybí jméno výstupního souboru! Nápověda: zuno-cli --help";
inline constexpr std::string_view kStdinTwice =
    "Standardní vstup nemůže nést heslo i soubor! Nápověda: zuno-cli --help";
inline constexpr std::string_view kRemoveNeedsFiles =
    "Volba --remove potřebuje soubor .kry i soubor .age na disku! Nápověda: zuno-cli --help";
inline constexpr std::string_view kBinaryToTerminal =
    "Zašifrovaný soubor nelze vypsat na terminál! Použijte --armor (age) nebo -o SOUBOR.";
} // namespace msg

// subject is usually a file name, printed as its bytes; empty leaves it out.
// detail (UTF-8) follows the message in parentheses; empty leaves it out.
void reportError(std::string_view subject, std::string_view message, std::string_view detail = {});
