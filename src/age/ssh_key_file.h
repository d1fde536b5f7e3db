// Inside the ssh key files' code: what the OpenSSH and the PEM readers
// share, the armor and a protected key that stays sealed until a stanza
// for it comes.
#pragma once

#include "age/ssh_keys.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace age {

std::string beginLine(std::string_view label);

struct Armored {
    std::vector<std::string_view> headers; // "Name: value" lines of the old PEM form
    std::optional<std::string> data;       // the decoded body; the caller wipes it
};

// The body between the BEGIN and END lines of label; data empty, with
// problem set, when the armor or its base64 is bad.
Armored unarmor(std::string_view text, std::string_view label, SshKeyProblem& problem);

// Opens the key under a passphrase; null with problem set when it does not.
using SshOpener =
    std::function<std::unique_ptr<Identity>(std::string_view passphrase, SshKeyProblem& problem)>;

// wire: the public key, stored in the clear (or in the ".pub" beside),
// whose tag the stanzas are matched on before passphrase is asked.
std::unique_ptr<Identity> sealedSshIdentity(std::string wire, SshOpener open,
                                            std::shared_ptr<SshPassphrase> passphrase);

// The old PEM form's RSA key, from its whole armored text.
std::unique_ptr<Identity> pemIdentity(std::string_view text, std::string_view publicLine,
                                      std::shared_ptr<SshPassphrase> passphrase,
                                      SshKeyProblem& problem);

} // namespace age
