// The identity files the window keeps, read as zuno-cli reads -i: a key
// file as keygen writes it, one sealed for a passphrase (opened with the
// typed password), or an ssh private key, whose passphrase (the typed
// password) is used only when a stanza is for it.
#pragma once

#include "age/key_files.h"
#include "age/recipient.h"
#include "crypto/byte_string.h"
#include "files/file_failure.h"
#include "job/secret.h"

#include <cstdint>

struct IdentityFileProblem {
    enum Kind : uint8_t {
        None,
        CannotRead,      // the system's reason in cause
        BadKey,          // key says which line and why (NoKey: none in it)
        PublicSshKey,    // an ssh public key, where its private key belongs
        WrongPassphrase, // sealed for a passphrase that the password is not
        Damaged,         // sealed, and the seal does not open
        Sealed,          // sealed for a passphrase, and none was given
    };
    Kind kind = None;
    FileCause cause;
    age::KeyFileError key;
};

// Appends the file's identities to out; nothing when a problem is told.
// Without a secret a sealed file is not opened (its scrypt would cost a
// second for nothing): a check of what a file is.
IdentityFileProblem readIdentityFile(const ByteString& name, const Secret* secret,
                                     age::Identities& out);
