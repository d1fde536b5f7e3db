// The one way from a key's text to a key of its type: every recipient a
// user may name (-r, a line of a recipients file) and every identity line.
// A new key type is one more entry here.
#pragma once

#include "age/keys.h"
#include "age/recipient.h"
#include "age/ssh_keys.h"

#include <memory>
#include <string_view>

namespace age {

// Empty, with error set (when given), unless text is one whole key of a
// known type. An ssh key line that is refused sets BadSshKey, and ssh
// (when given) says why.
std::unique_ptr<Recipient> parseRecipient(std::string_view text, KeyError* error = nullptr,
                                          SshKeyProblem* ssh = nullptr);
std::unique_ptr<Identity> parseIdentity(std::string_view text, KeyError* error = nullptr);

} // namespace age
