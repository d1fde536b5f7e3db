// What every kind of age key does, whatever its type: a recipient wraps a
// file key into a stanza of its own type, an identity tries to take the
// file key out of a stanza. The header code speaks only to these, so a new
// key type is a new pair of classes and one entry in the key parser.
#pragma once

#include "age/header.h"
#include "age/passphrase.h"
#include "age/payload.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace age {

// The kinds a user can name; the mixing rule and its message speak of them.
enum class KeyKind {
    X25519,      // age1...
    PostQuantum, // age1pq1... (mlkem768x25519)
    Tag,         // age1tag1... (p256tag, hardware keys)
    TagPq,       // age1tagpq1... (mlkem768p256tag)
    SshEd25519,  // ssh-ed25519 AAAA...
    SshRsa,      // ssh-rsa AAAA...
};

// True for the kinds whose stanzas stay secret against a quantum computer.
bool isPostQuantum(KeyKind kind);

class Recipient {
  public:
    virtual ~Recipient() = default;
    virtual KeyKind kind() const = 0;
    // The stanza that gives fileKey to this recipient, under new randomness.
    virtual Stanza wrap(const uint8_t fileKey[kFileKeySize]) const = 0;
    // The key as a user writes it ("age1...").
    virtual std::string text() const = 0;
    // What its stanza takes in a header, line ends included: the writer
    // counts its header before it makes any stanza.
    virtual size_t wrappedSize() const = 0;
};

// What an identity made of one stanza.
enum class StanzaTry {
    NotMine, // another type, another key's tag, or a body that does not open
    Opened,  // fileKey holds the file key
    Damaged, // a stanza of this identity's type that no writer makes
    Failed,  // the identity itself could not be used (its passphrase, its file)
};

class Identity {
  public:
    virtual ~Identity() = default;
    virtual StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const = 0;
    // The text of the recipient that this identity opens files for.
    virtual std::string recipientText() const = 0;
};

using Recipients = std::vector<std::unique_ptr<Recipient>>;
using Identities = std::vector<std::unique_ptr<Identity>>;

// Finds the file key among a header's stanzas, stanza by stanza and each
// with every identity, as the age tool does: a passphrase stanza makes it
// NotForKeys (Malformed beside other stanzas), a damaged stanza of a known
// type Malformed, and nothing that opens NoMatch.
Unwrap unwrapFileKey(const Identities& identities, const std::vector<Stanza>& stanzas,
                     uint8_t fileKey[kFileKeySize]);

// A post-quantum recipient beside a classic one would give the file to
// whoever breaks the classic key: the first of each kind, when both are
// there.
struct MixedKinds {
    KeyKind postQuantum;
    KeyKind classic;
};
std::optional<MixedKinds> mixedKinds(const Recipients& recipients);

} // namespace age
