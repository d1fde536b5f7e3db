// Moving a .kry into an age file in one pass, the text never on disk, and
// reading the age file back before the .kry may go.
#pragma once

#include "age/age_file.h"
#include "files/os_file.h"
#include "files/run_hooks.h"
#include "job/secret.h"
#include "kry/decrypt.h"

#include <cstdint>
#include <variant>

// What an upgrade keeps for reading its age file back: the text's
// SHA-256, and for a file made for recipients, whose identities are not
// at hand, its file key.
struct UpgradeCheck {
    uint8_t digest[32] = {};
    SecretBytes fileKey;
};

// Checks the key against the .kry header, deciphers the input and seals
// the text into sink as an age file: for the recipients, or for the
// secret's passphrase when there are none. The .kry's status, or the age
// writer's once it failed.
std::variant<DecryptStatus, age::AgeStatus>
upgradeInto(std::string_view kryKey, const Secret& secret, const age::Recipients& recipients,
            InputFile& input, ByteSink& sink, const RunHooks& hooks, UpgradeCheck& check);

// Reads the age file back, by its name in the folder held for it, with the
// passphrase or the kept file key: the whole of it must open to the text
// whose SHA-256 the check holds.
bool readsBackAs(const Secret& secret, const FolderEntry& output, const UpgradeCheck& check);
