// A new identity as keygen writes it, for zuno-cli's keygen and the
// window's "Vytvořit nový klíč…": the key file's text (the time it was
// made, the public key, then the identity) and the public key to share.
#pragma once

#include "crypto/secret_bytes.h"

#include <string>

namespace age {

struct NewKey {
    SecretBytes fileText;
    std::string recipient; // "age1pq1..." or "age1..."
};

// A post-quantum key (MLKEM768-X25519), or with classic a X25519 one.
NewKey generateKey(bool classic = false);

// The local time as RFC 3339 gives it, "Z" for UTC, as age-keygen writes it.
std::string rfc3339Now();

} // namespace age
