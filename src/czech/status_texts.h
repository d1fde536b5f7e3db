// The Czech texts that both the windows and zuno-cli show, and the one
// table from a run's status to what each of them says about it. The
// windows have fewer messages than zuno-cli: where zuno-cli names the
// cause more closely, the box keeps its plainer text.
#pragma once

#include "age/age_file.h"
#include "czech/czech_text.h"
#include "files/file_failure.h"
#include "job/run_status.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <cstdint>
#include <optional>

namespace czech {

inline constexpr auto kCannotOpen = cz(u8"Soubor nelze otevřít!");
inline constexpr auto kCannotCreate = cz(u8"Výstupní soubor nelze vytvořit!");
inline constexpr auto kWriteFailed = cz(u8"Soubor se nepodařilo zapsat!");
inline constexpr auto kWrongPassword = cz(u8"Nesprávné heslo! Přístup odepřen!");
inline constexpr auto kIncomplete = cz(u8"Nekompletní soubor!");
inline constexpr auto kNotText = cz(u8"Soubor není textový, formát .kry by jej poškodil!");
inline constexpr auto kDamaged = cz(u8"Soubor je poškozený nebo byl změněn!");
inline constexpr auto kPasswordsDiffer = cz(u8"Hesla se neshodují! Zadejte je znovu!");
inline constexpr auto kPasswordUnusable = cz(u8"Heslo obsahuje znaky, které nelze použít!");
inline constexpr auto kEmptyPassword = cz(u8"Prázdné heslo nelze použít k šifrování!");

// The message boxes' captions.
inline constexpr auto kFileError = cz(u8" Chyba souboru!");
inline constexpr auto kPasswordError = cz(u8" Chyba hesla!");
inline constexpr auto kPasswordCheck = cz(u8"Ověření hesla");

// What only zuno-cli tells apart.
inline constexpr auto kNotTextUseAge = cz(kNotText, u8" Použijte --format age.");
inline constexpr auto kMadeForKey = cz(u8"Soubor je zašifrován pro klíč, ne heslem!");
// The command on a line of its own, which no box is too narrow for: a box
// wraps a long line after any hyphen, within the command too.
inline constexpr auto kMadeForKeyUseCli =
    cz(u8"Soubor je zašifrován pro klíč. Dešifrujte jej příkazem:\n"
       u8"zuno-cli decrypt -i SOUBOR-KLÍČŮ SOUBOR");
inline constexpr auto kMadeForPassphrase = cz(u8"Soubor je zašifrován heslem, ne pro klíč!");
inline constexpr auto kNoIdentityMatched = cz(u8"Soubor neotevře žádný ze zadaných klíčů!");
inline constexpr auto kTooCostly =
    cz(u8"Soubor žádá vyšší pracovní faktor scrypt, než tato verze dovolí!");
inline constexpr auto kNoMemory = cz(u8"Nedostatek paměti pro odvození klíče!");
inline constexpr auto kHeaderTooLarge =
    cz(u8"Příliš mnoho příjemců: hlavička souboru by přesáhla 64 MiB!");

struct StatusText {
    Text line;    // zuno-cli's message after the file's name
    Text box;     // the windows' message box
    Text caption; // the box's caption
};

// Nothing for a run that went through, and for one the user stopped: he
// knows. A file that cannot be opened is the input or the output, as
// failure says.
std::optional<StatusText> statusText(RunStatus status, const FileFailure& failure = {});
// The same for each engine's own status.
std::optional<StatusText> encryptStatusText(EncryptStatus status, const FileFailure& failure = {});
std::optional<StatusText> decryptStatusText(DecryptStatus status, const FileFailure& failure = {});
std::optional<StatusText> ageStatusText(age::AgeStatus status, const FileFailure& failure = {});

} // namespace czech
