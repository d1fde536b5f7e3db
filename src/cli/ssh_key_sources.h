// zuno-cli's side of ssh keys: the passphrase of a protected private key,
// asked on the terminal (or read from --password-file) only when a file's
// stanza is for that key, and why it then failed, in Czech.
#pragma once

#include "age/ssh_keys.h"

#include <memory>
#include <optional>
#include <string>

// The exit status once a protected ssh key could not be opened (no
// passphrase, a wrong one, a damaged key inside); empty while none failed.
std::optional<int> sshKeyFailure();

// The passphrase of the ssh private key file name, asked when a stanza is
// for it; a key that then fails is told, and decides sshKeyFailure().
std::shared_ptr<age::SshPassphrase> terminalPassphrase(const std::string& name,
                                                       const std::string& passwordFile);
