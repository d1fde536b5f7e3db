// zuno-cli's side of ssh keys: why a key was refused, in Czech, and the
// passphrase of a protected private key, asked on the terminal (or read
// from --password-file) only when a file's stanza is for that key.
#pragma once

#include "age/recipient.h"
#include "age/ssh_keys.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The exit status once a protected ssh key could not be opened (no
// passphrase, a wrong one, a damaged key inside); empty while none failed.
std::optional<int> sshKeyFailure();

// The identity of the ssh private key file name whose text is text; null,
// told with exitCode set, when it is refused.
std::unique_ptr<age::Identity> sshIdentityOf(const std::string& name, std::string_view text,
                                             const std::string& passwordFile, int& exitCode);
