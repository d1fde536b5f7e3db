// The identity files both fronts read: a key file as keygen writes it,
// one sealed for a passphrase, or an ssh private key, whose passphrase is
// asked only when a stanza is for it. zuno-cli asks for the passphrases on
// the terminal; the window gives the typed password.
#pragma once

#include "age/age_file.h"
#include "age/key_files.h"
#include "age/recipient.h"
#include "age/ssh_keys.h"
#include "crypto/byte_string.h"
#include "files/file_failure.h"
#include "job/secret.h"

#include <cstdint>
#include <memory>

struct IdentityFileProblem {
    enum Kind : uint8_t {
        None,
        CannotRead,      // the system's reason in cause
        BadKey,          // key says which line and why (NoKey: none in it)
        PublicSshKey,    // an ssh public key, where its private key belongs
        WrongPassphrase, // sealed for a passphrase that the password is not
        Damaged,         // sealed, and the seal does not open (sealed says how)
        Sealed,          // sealed for a passphrase, and none was given
        BadSshKey,       // an ssh private key refused: key.ssh says why (key.line is 1)
    };
    Kind kind = None;
    FileCause cause;
    age::KeyFileError key;
    age::AgeStatus sealed = age::AgeOk; // WrongPassphrase, Damaged: the seal's status
};

// Where an identity file's passphrases come from.
class IdentityPassphrases {
  public:
    virtual ~IdentityPassphrases() = default;
    // A sealed file's; null when there is none (the file is told Sealed).
    virtual const SecretBytes* sealedFile(const ByteString& name) = 0;
    // An ssh private key's, kept by its identity.
    virtual std::shared_ptr<age::SshPassphrase> sshKey(const ByteString& name) = 0;
};

// An identity file by its name, or standard input (no public key file
// beside it then, and name only tells it in messages).
struct IdentityFileName {
    ByteString name;
    bool standardInput = false;
};

// Appends the file's identities to out; nothing when a problem is told.
IdentityFileProblem readIdentityFile(const IdentityFileName& file, IdentityPassphrases& passphrases,
                                     age::Identities& out);

// The window's: the typed password opens a sealed file and an ssh key.
// Without a secret a sealed file is not opened (its scrypt would cost a
// second for nothing): a check of what a file is.
IdentityFileProblem readIdentityFile(const ByteString& name, const Secret* secret,
                                     age::Identities& out);
