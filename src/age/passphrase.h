// The passphrase recipient: the one stanza of a passphrase file, which
// holds the file key sealed under a key that scrypt draws from the
// passphrase.
#pragma once

#include "age/header.h"
#include "age/payload.h"

#include <string_view>

namespace age {

inline constexpr int kDefaultWorkFactor = 18;
inline constexpr int kMinWorkFactor = 10;
// scrypt takes 2^logN KiB: a 32-bit process cannot hold more than 1 GiB.
inline constexpr int kMaxWorkFactor = sizeof(void*) >= 8 ? 22 : 20;

// The stanza for fileKey; false when scrypt cannot run (memory).
bool wrapFileKey(std::string_view passphrase, int workFactor, const uint8_t fileKey[kFileKeySize],
                 Stanza& stanza);

// How looking for the file key in a header went, with a passphrase or
// with X25519 identities.
enum class Unwrap {
    Ok,
    Malformed,
    TooCostly,
    NotPassphrase, // no passphrase stanza: made for keys
    WrongPassphrase,
    NoMemory,
    NotForKeys, // a passphrase stanza, and keys were given
    NoMatch,    // no identity opens any of the key stanzas
};

// Finds the file key in a parsed header's stanzas; a work factor above
// maxWorkFactor is refused (TooCostly) before scrypt runs.
Unwrap unwrapFileKey(std::string_view passphrase, const std::vector<Stanza>& stanzas,
                     uint8_t fileKey[kFileKeySize], int maxWorkFactor = kMaxWorkFactor);

// The header's MAC under fileKey.
void headerMac(const uint8_t fileKey[kFileKeySize], std::string_view macInput,
               uint8_t mac[kMacSize]);

} // namespace age
