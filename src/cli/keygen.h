// zuno-cli keygen: a new identity in age-keygen's form, post-quantum
// unless --x25519 asks for a classic one, or (-y) the public keys of the
// identities in a file.
#pragma once

#include "cli/arguments.h"

#include <vector>

// argv[0] is "keygen". Returns the exit status.
int runKeygen(const std::vector<Argument>& argv);
