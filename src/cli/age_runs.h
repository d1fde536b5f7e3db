// The age format's part of zuno-cli's runs: moving a .kry file into an
// age file, and reading the result back.
#pragma once

#include "age/age_file.h"
#include "cli/outcome.h"
#include "cli/password.h"
#include "files/os_file.h"
#include "files/run_hooks.h"

#include <string>
#include <vector>

// dopis.txt.kry -> dopis.txt.age; a name without .kry gets .age added.
std::string upgradedFileName(const std::string& name);

// What an upgrade keeps for reading its age file back: the text's
// SHA-256, and for a file made for recipients, whose identities are not
// at hand, its file key.
struct UpgradeCheck {
    uint8_t digest[32] = {};
    SecretBytes fileKey;
};

// Checks the password against the .kry header, deciphers the input and
// seals the text into sink as an age file in one pass, the text never on
// disk: for the recipients, or without any for the password.
Outcome upgradeInto(const Secret& secret, const age::Recipients& recipients, InputFile& input,
                    ByteSink& sink, const RunHooks& hooks, UpgradeCheck& check);

// Reads the age file back, by its name in the folder held for it, with the
// passphrase or the kept file key: the whole of it must open to the text
// whose SHA-256 the check holds.
bool readsBackAs(const Secret& secret, const FolderEntry& output, const UpgradeCheck& check);
