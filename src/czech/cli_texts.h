// zuno-cli's Czech messages, in UTF-8 for the terminal; those the windows
// show as well come from status_texts.h.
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
inline constexpr std::string_view kUnknownOption = "Neznámá volba! Nápověda: zuno-cli --help";
inline constexpr std::string_view kNoPasswordFile =
    "Chybí jméno souboru s heslem! Nápověda: zuno-cli --help";
// The subject of a failure to write to standard output.
inline constexpr std::string_view kStandardOutput = "standardní výstup";
// The prompt for typing the password a second time.
inline constexpr char kConfirmPrompt[] = "Potvrzení hesla: ";
inline constexpr std::string_view kBadRecipient = "Chybný veřejný klíč!";
inline constexpr std::string_view kBadIdentity = "Chybný soukromý klíč!";
inline constexpr std::string_view kNoKeyInFile = "Soubor neobsahuje žádný klíč!";
// What a file for a protected ssh key that could not be opened ends with:
// the key's own failure has been told already.
inline constexpr std::string_view kSshKeyNotOpened =
    "Soubor nelze otevřít: klíč ssh se nepodařilo odemknout!";
inline constexpr std::string_view kNoKey =
    "Chybí klíč nebo soubor s klíči! Nápověda: zuno-cli --help";
inline constexpr std::string_view kKeysMisplaced =
    "Volby -r a -R patří k encrypt a upgrade, -i k decrypt! Nápověda: zuno-cli --help";
inline constexpr std::string_view kKeysWithPassword =
    "Šifrování pro klíče -r a -R nelze spojit s heslem ani s --format kry či --work-factor! "
    "Nápověda: zuno-cli --help";
inline constexpr std::string_view kBadFormat = "Formát je kry nebo age! Nápověda: zuno-cli --help";
inline constexpr std::string_view kUnknownCommand = "Neznámý příkaz! Nápověda: zuno-cli --help";
inline constexpr std::string_view kNoFile = "Chybí soubor! Nápověda: zuno-cli --help";
// Prompts for a key's passphrase; the key file's name and ": " follow.
inline constexpr std::string_view kKeyFilePrompt = "Heslo k souboru klíčů ";
inline constexpr std::string_view kSshKeyPrompt = "Heslo ke klíči ssh ";
// The highest work factor and "!" follow.
inline constexpr std::string_view kWorkFactorRange = "Pracovní faktor je číslo od 10 do ";
// The progress line's time left, for snprintf after percent and rate.
inline constexpr char kProgressTimeLeft[] = "%3.0f %%  %.1f MB/s  zbývá %lu:%02lu";
inline constexpr std::string_view kAgeOptionsMisplaced =
    "Volby --format, --work-factor a --armor patří k encrypt --format age! "
    "Nápověda: zuno-cli --help";
inline constexpr std::string_view kPublicSshKeyGiven =
    "je to veřejný klíč ssh; soukromý je v souboru bez .pub";
// The progress line's note with several files; "i/n" follows.
inline constexpr std::string_view kFileOfFiles = "soubor ";
} // namespace msg
