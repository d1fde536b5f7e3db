// The age format's part of zuno-cli's runs: moving a .kry file into an
// age file, and reading the result back.
#pragma once

#include "age/age_file.h"
#include "cli/outcome.h"
#include "cli/password.h"
#include "engine/run_hooks.h"

#include <string>

// dopis.txt.kry -> dopis.txt.age; a name without .kry gets .age added.
std::string upgradedFileName(const std::string& name);

// Checks the password against the .kry header, deciphers the input and
// seals the text into sink as an age file in one pass, the text never on
// disk. digest: the text's SHA-256, for verifying what was written.
Outcome upgradeInto(const Secret& secret, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                    uint8_t digest[32]);

// Reads the age file back: the whole of it must open to the text whose
// SHA-256 is digest.
bool readsBackAs(const Secret& secret, const std::string& name, const uint8_t digest[32]);
