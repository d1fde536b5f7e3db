// zuno-cli keygen: a new X25519 identity in age-keygen's form, or (-y)
// the public keys of the identities in a file.
#pragma once

#include "cli/arguments.h"

#include <vector>

// argv[0] is "keygen". Returns the exit status.
int runKeygen(const std::vector<Argument>& argv);
