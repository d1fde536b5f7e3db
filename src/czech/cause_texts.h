// zuno-cli's Czech words for why a file failed, where the engine itself
// refused it; the system's codes keep theirs beside their platform's code.
#pragma once

namespace causeText {
inline constexpr const char* outputIsInput = "výstup by přepsal vstupní soubor";
inline constexpr const char* folder = "je to složka";
inline constexpr const char* notRegular = "není to obyčejný soubor";
inline constexpr const char* readOnly = "soubor je jen pro čtení";
inline constexpr const char* badName = "neplatné jméno souboru";
inline constexpr const char* foreignLink = "symbolický odkaz jiného uživatele";
inline constexpr const char* linkToForeign = "symbolický odkaz nevede k vašemu souboru";
inline constexpr const char* notOwned = "soubor patří jinému uživateli";
inline constexpr const char* replaced = "jméno už nevede k přečtenému souboru";
} // namespace causeText
