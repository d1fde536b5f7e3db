// ssh keys as age recipients and identities: OpenSSH public key lines
// ("ssh-ed25519 AAAA... comment", "ssh-rsa AAAA..."), and private key
// files in OpenSSH's own format (plain or under a passphrase) or, for RSA,
// the older unencrypted PEM form. Other ssh key types are refused by name.
#pragma once

#include "age/recipient.h"
#include "crypto/secret_bytes.h"

#include <memory>
#include <string>
#include <string_view>

namespace age {

enum class SshKeyError {
    None,
    BadBase64,
    Truncated,       // the key's data ends inside a field, or goes on after it
    WrongType,       // the type the text names is not the one inside the key
    UnsupportedType, // an ssh key type age has no stanza for (named)
    BadKey,          // no point of the curve, one of low order, an unusable RSA key
    TooSmall,        // an RSA key under 2048 bits
    BadArmor,        // no BEGIN or END line as OpenSSH writes them
    NotOpenssh,      // the data does not start "openssh-key-v1"
    UnknownCipher,   // named
    UnknownKdf,      // named
    SeveralKeys,     // a file of more or fewer than one key
    WrongPassphrase, // the check words differ, or the cipher's tag does not verify
    Damaged,         // the check words differ in a key under no passphrase, bad padding
    KeyMismatch,     // the private key is not the one of the stored public key
    NoPublicKey,     // a protected PEM key without the public key beside it
    NoPassphrase,    // none could be had
};

struct SshKeyProblem {
    SshKeyError error = SshKeyError::None;
    std::string name; // the type, cipher or KDF that UnsupportedType/Unknown* tell
};

// Whether text is meant as an ssh public key: its first word names an ssh
// key type, supported or not.
bool looksLikeSshKey(std::string_view text);

// A recipient from one public key line; null, with problem set, if it is
// not one of a usable ssh-ed25519 or ssh-rsa key.
std::unique_ptr<Recipient> parseSshRecipient(std::string_view line, SshKeyProblem& problem);

// The same from a public key's wire encoding, the line's decoded second word.
std::unique_ptr<Recipient> sshRecipientOfWire(const std::string& wire, SshKeyProblem& problem);

// Whether a private key's public half is one age decrypts with: as a
// recipient, but an RSA key under 2048 bits too (age only refuses to
// encrypt to one).
bool usableSshIdentityKey(const std::string& wire, SshKeyProblem& problem);

// Where a protected key file's passphrase comes from, asked only when a
// stanza carries the key's tag.
class SshPassphrase {
  public:
    virtual ~SshPassphrase() = default;
    // False when it could not be had; the cause is the source's to tell.
    virtual bool get(SecretBytes& out) = 0;
    // The key did not open under it, or is damaged inside.
    virtual void failed(const SshKeyProblem& problem) = 0;
};

// Whether text is an ssh private key file (by its first line).
bool looksLikeSshKeyFile(std::string_view text);

// Whether text is an RSA key in the old PEM form under a passphrase, whose
// public key is not in the file: age takes it from the ".pub" beside.
bool needsPublicKeyFile(std::string_view text);

// The identity of a whole private key file; null, with problem set, when
// the file is none that age reads. A protected key stays sealed until a
// stanza for it comes; passphrase may be null for files with none.
// publicLine: the ".pub" file's text, for a key that needsPublicKeyFile.
std::unique_ptr<Identity> parseSshIdentity(std::string_view text,
                                           std::shared_ptr<SshPassphrase> passphrase,
                                           SshKeyProblem& problem,
                                           std::string_view publicLine = {});

} // namespace age
