/*
 * Tries a header's stanzas against a set of identities to recover the file key, and finds out
 * whether a recipient list mixes post-quantum with classic keys. The key types are reached only
 * through virtual calls, so the result of an unwrap rests on the StanzaTry values the identities
 * return.
 */
#include "age/recipient.h"

#include "age/gcrypt_primitives.h"

#include <algorithm>
#include <cstring>

namespace age {

namespace {

constexpr std::string_view kScryptType = "scrypt";

} // namespace

bool isPostQuantum(KeyKind kind) {
    // Without a default label, a compiler can warn about a new kind that has not been placed on
    // either side.
    switch (kind) {
    case KeyKind::PostQuantum:
    case KeyKind::TagPq:
        return true;
    case KeyKind::X25519:
    case KeyKind::Tag:
    case KeyKind::SshEd25519:
    case KeyKind::SshRsa:
        return false;
    }
    return false;
}

Unwrap unwrapFileKey(const Identities& identities, const std::vector<Stanza>& stanzas,
                     uint8_t fileKey[kFileKeySize]) {
    const bool passphrase = std::any_of(stanzas.begin(), stanzas.end(),
                                        [](const Stanza& s) { return s.args[0] == kScryptType; });
    if (passphrase) {
        return stanzas.size() == 1 ? Unwrap::NotForKeys : Unwrap::Malformed;
    }
    // Every stanza is tried, also after one opened: a damaged one anywhere
    // makes the header one that no writer makes.
    bool found = false;
    for (const Stanza& stanza : stanzas) {
        for (const auto& identity : identities) {
            uint8_t key[kFileKeySize];
            const StanzaTry tried = identity->unwrap(stanza, key);
            if (tried == StanzaTry::Damaged) {
                // An earlier stanza may already have filled fileKey, so it is cleared before a
                // failure is returned.
                wipe(fileKey, kFileKeySize);
                return Unwrap::Malformed;
            }
            // A protected key whose passphrase did not open it (the age
            // tool stops there too); its source has told why.
            if (tried == StanzaTry::Failed) {
                wipe(fileKey, kFileKeySize);
                return Unwrap::WrongPassphrase;
            }
            if (tried == StanzaTry::Opened) {
                // The first key to open is kept; a later stanza that opens adds nothing.
                if (!found) {
                    memcpy(fileKey, key, kFileKeySize);
                }
                wipe(key, sizeof key);
                found = true;
                // Leaves the identities, not the stanzas: if the first identity opens stanza A,
                // the second never sees A, but stanza B is still tried with both.
                break;
            }
        }
    }
    // On NoMatch fileKey is as the caller passed it.
    return found ? Unwrap::Ok : Unwrap::NoMatch;
}

std::optional<MixedKinds> mixedKinds(const Recipients& recipients) {
    const auto pq = std::find_if(recipients.begin(), recipients.end(),
                                 [](const auto& r) { return isPostQuantum(r->kind()); });
    const auto classic = std::find_if(recipients.begin(), recipients.end(),
                                      [](const auto& r) { return !isPostQuantum(r->kind()); });
    if (pq == recipients.end() || classic == recipients.end()) {
        return std::nullopt;
    }
    return MixedKinds{(*pq)->kind(), (*classic)->kind()};
}

} // namespace age
