// The format an encryption writes, the one choice both fronts offer: a
// .kry, an age file for a passphrase, or an age file for the recipients'
// keys (the window's third choice; zuno-cli asks for keys with -r and -R).
#pragma once

#include <cstdint>

enum class WrittenFormat : uint8_t { Kry, Age, Keys };
