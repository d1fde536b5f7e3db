// The age format's runs for one file: encrypting into FILE.age, decrypting
// an age file, and moving a .kry file into an age file.
#pragma once

#include "age_file.h"
#include "engine_progress.h"
#include "password.h"

#include <string>
#include <string_view>

struct Outcome {
    int exitCode = 0;
    std::string_view message; // empty on success
};

Outcome encryptToAge(const Secret& secret, const age::AgeOptions& options, const std::string& file,
                     const EngineProgress& progress);
Outcome decryptFromAge(const Secret& secret, const std::string& file,
                       const EngineProgress& progress);

// dopis.txt.kry -> dopis.txt.age; a name without .kry gets .age added.
std::string upgradedFileName(const std::string& name);

// Checks the password against the .kry header, deciphers it and seals the
// text into the age file in one pass, the text never on disk. With remove,
// the .kry goes only once the age file reads back to the same text.
Outcome upgradeToAge(const Secret& secret, const std::string& file, bool remove,
                     const EngineProgress& progress);
