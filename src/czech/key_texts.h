// The words zuno-cli uses for a key and for what is wrong with one.
#pragma once

#include "age/keys.h"
#include "age/recipient.h"
#include "age/ssh_keys.h"

#include <string>
#include <string_view>

namespace czech {

// A kind as the message about mixed kinds names it.
std::string_view keyKindName(age::KeyKind kind);
// Why an age key is unusable, in the words that follow the message.
std::string_view keyReasonOf(age::KeyError error, bool identity);
// The words that follow "Chybný ... klíč!" for an ssh key's problem.
std::string sshReasonOf(const age::SshKeyProblem& problem);
// Why a post-quantum key and a classic one cannot protect one file.
std::string mixedKindsMessage(age::KeyKind postQuantum, age::KeyKind classic);

} // namespace czech
