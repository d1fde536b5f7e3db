// The X25519 recipient's stanza, "-> X25519 <share>": the file key sealed
// under a key that the sender's new ephemeral secret and the recipient's
// public key give, and that the recipient's identity gives again from
// the share.
#pragma once

#include "age/header.h"
#include "age/keys.h"
#include "age/payload.h"

namespace age {

// The stanza that gives fileKey to recipient, under a new ephemeral secret.
Stanza wrapFileKey(const X25519Recipient& recipient, const uint8_t fileKey[kFileKeySize]);
// What that stanza takes in a header, the same for every recipient.
size_t wrappedSize();

} // namespace age
