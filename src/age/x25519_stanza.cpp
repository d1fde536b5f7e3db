/*
 * Wraps a file key for an X25519 recipient and tries to unwrap it with an identity. wrapFileKey()
 * makes an ephemeral key pair, and its public half, the share, travels in the stanza. Both sides
 * reach the same shared secret, and wrapKey() turns it into the key that seals or opens the body.
 * unwrap() checks the stanza's shape first and then maps the result of tryIdentity() to a
 * StanzaTry.
 */
#include "age/x25519_stanza.h"

#include "age/base64.h"

#include <cstring>
#include <string>

namespace age {

namespace {

constexpr std::string_view kType = "X25519";
constexpr std::string_view kLabel = "age-encryption.org/v1/X25519";
// A fixed nonce works because wrapFileKey() draws a new ephemeral scalar for each stanza, so a
// wrap key seals a single message.
constexpr uint8_t kZeroNonce[kNonceSize] = {};

// The wrap key for one share and recipient, from their shared secret.
void wrapKey(const uint8_t* shared, const uint8_t* share, const PublicKey& recipient, Key key) {
    // The salt is the share and then the recipient's key, which ties the wrap key to both.
    // Wrapping and unwrapping must keep this order, or the body will not open.
    uint8_t salt[2 * kX25519Size];
    memcpy(salt, share, kX25519Size);
    memcpy(salt + kX25519Size, recipient.data(), kX25519Size);
    hkdfSha256(shared, kX25519Size, salt, sizeof salt, kLabel, key);
}

// The share of a well-formed X25519 stanza.
std::optional<std::string> shareOf(const Stanza& stanza) {
    if (stanza.args.size() != 2 || stanza.body.size() != kFileKeySize + kTagSize) {
        return std::nullopt;
    }
    auto share = base64Decode(stanza.args[1], false);
    if (!share || share->size() != kX25519Size) {
        return std::nullopt;
    }
    return share;
}

// LowOrder is kept apart from NotOpened because it is a fault of the share itself, whichever
// identity tries it.
enum class Try { Opened, NotOpened, LowOrder };

Try tryIdentity(const X25519Identity& identity, const PublicKey& own, const std::string& share,
                const Stanza& stanza, uint8_t fileKey[kFileKeySize]) {
    const auto* point = reinterpret_cast<const uint8_t*>(share.data());
    uint8_t shared[kX25519Size];
    if (!x25519(identity.secret(), point, shared)) {
        wipe(shared, sizeof shared);
        return Try::LowOrder;
    }
    Key key;
    wrapKey(shared, point, own, key);
    wipe(shared, sizeof shared);
    // Opening checks the authentication tag, which is how a wrong identity shows up.
    const bool opened = ChaChaPoly(key).open(
        kZeroNonce, reinterpret_cast<const uint8_t*>(stanza.body.data()), kFileKeySize, fileKey);
    wipe(key, sizeof key);
    return opened ? Try::Opened : Try::NotOpened;
}

} // namespace

Stanza wrapFileKey(const X25519Recipient& recipient, const uint8_t fileKey[kFileKeySize]) {
    uint8_t ephemeral[kX25519Size];
    uint8_t share[kX25519Size];
    uint8_t shared[kX25519Size];
    randomBytes(ephemeral, sizeof ephemeral);
    x25519Base(ephemeral, share);
    // A recipient is never of low order: parsing refuses such a key.
    x25519(ephemeral, recipient.publicKey().data(), shared);
    // With the recipient's public key this scalar would give the shared secret again, so it goes
    // once both products are made.
    wipe(ephemeral, sizeof ephemeral);
    Key key;
    wrapKey(shared, share, recipient.publicKey(), key);
    wipe(shared, sizeof shared);
    uint8_t body[kFileKeySize + kTagSize];
    ChaChaPoly(key).seal(kZeroNonce, fileKey, kFileKeySize, body);
    wipe(key, sizeof key);
    Stanza stanza;
    stanza.args = {
        std::string(kType),
        base64Encode(std::string_view(reinterpret_cast<char*>(share), kX25519Size), false)};
    stanza.body.assign(reinterpret_cast<char*>(body), sizeof body);
    return stanza;
}

size_t wrappedSize() {
    // Unpadded base64 length: (32 * 4 + 2) / 3 = 43 characters.
    const size_t share = (kX25519Size * 4 + 2) / 3;
    return formattedSize({{std::string(kType), std::string(share, 'A')},
                          std::string(kFileKeySize + kTagSize, '\0')});
}

Stanza X25519Recipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    return wrapFileKey(*this, fileKey);
}

size_t X25519Recipient::wrappedSize() const {
    // The qualifier is needed: a plain wrappedSize() would find this member and call itself
    // without end.
    return age::wrappedSize();
}

StanzaTry X25519Identity::unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const {
    if (stanza.args[0] != kType) {
        return StanzaTry::NotMine;
    }
    const auto share = shareOf(stanza);
    if (!share) {
        return StanzaTry::Damaged;
    }
    switch (tryIdentity(*this, publicKey_, *share, stanza, fileKey)) {
    case Try::Opened:
        return StanzaTry::Opened;
    case Try::LowOrder:
        return StanzaTry::Damaged;
    case Try::NotOpened:
        break;
    }
    // The stanza carries no recipient tag, so a body that fails to open may simply belong to
    // another key and is not called Damaged.
    return StanzaTry::NotMine;
}

} // namespace age
