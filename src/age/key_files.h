// The files that hold keys, as age-keygen writes them and age reads them:
// one key a line; lines that start with "#" and empty lines are ignored.
#pragma once

#include "age/keys.h"
#include "age/recipient.h"
#include "age/ssh_keys.h"

#include <string>
#include <string_view>
#include <vector>

namespace age {

// Where a key file went wrong: its line (from 1; 0 for a file with no
// key at all) and why.
struct KeyFileError {
    size_t line = 0;
    KeyError reason = KeyError::None;
    SshKeyProblem ssh; // for BadSshKey
};

struct RecipientsFile {
    Recipients recipients; // empty on an error
    KeyFileError error;
};

struct IdentityFile {
    Identities identities; // empty on an error
    KeyFileError error;
};

// A line end is LF or CR LF; the last line needs none. A recipients file
// may mix age's keys with ssh public key lines.
RecipientsFile parseRecipientsFile(std::string_view text);
IdentityFile parseIdentityFile(std::string_view text);

// What keygen writes: the time it was made (RFC 3339), the public key,
// then the identity.
std::string identityFileText(const X25519Identity& identity, std::string_view created);

} // namespace age
