// How a run ended, whichever engine ran it: the union of what the engines
// can say, each once. A new status is one enumerator here, one text in
// czech/status_texts.cpp and one exit code in cli/outcome.cpp.
#pragma once

#include "age/age_file.h"
#include "files/file_run.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <cstdint>

enum class RunStatus : uint8_t {
    Ok,
    CannotOpen,       // the input or the output, as the failure says
    WriteFailed,      // the output could not be written completely
    Cancelled,        // the run was asked to stop; nothing written
    WrongPassword,    // the password opens neither the .kry nor the age file
    Incomplete,       // a .kry's body is not a whole number of blocks; whole blocks kept
    NotText,          // .kry cannot hold the file; nothing written
    PasswordUnusable, // a .kry met with a password that Windows-1250 cannot hold
    NotPassphrase,    // an age file made for a key, not a passphrase
    NotForKeys,       // identities given, and the file was made for a password
    NoIdentityMatched,
    Damaged,        // an age file malformed, too costly to open, or altered
    TooCostly,      // a work factor above what this build accepts
    NoMemory,       // scrypt could not get its memory
    HeaderTooLarge, // so many recipients that the header would pass its bound
    NoRecipients,   // an encryption for keys, and no key to encrypt for
};
inline constexpr RunStatus kLastRunStatus = RunStatus::NoRecipients;

// Each engine's enum, mapped once.
RunStatus runStatusOf(EncryptStatus status);
RunStatus runStatusOf(DecryptStatus status);
RunStatus runStatusOf(age::AgeStatus status);

// Whether the run keeps its output, or which end a failure blames.
RunEnd runEndOf(RunStatus status);
