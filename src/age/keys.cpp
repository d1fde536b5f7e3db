/*
 * Turns X25519 keys into Bech32 text and back, and makes new ones. Parsing decodes first, checks
 * letter case next and, for a recipient, refuses a low-order point last. An identity derives its
 * public key once, when built, and hands it to the recipients it gives out.
 */
#include "age/keys.h"

#include "age/gcrypt_primitives.h"
#include "age/key_text.h"

#include <algorithm>
#include <cstring>

namespace age {

namespace {

constexpr std::string_view kRecipientHrp = "age";
constexpr std::string_view kIdentityHrp = "age-secret-key-";

// Every clamped scalar is a multiple of the cofactor, so any one of them
// takes a point of low order to zero, and only such a point.
bool isLowOrder(const PublicKey& point) {
    // Clamping clears the low three bits, so this 1 vanishes, and sets bit 254: the scalar used is
    // 2^254.
    static constexpr uint8_t kAnyScalar[kX25519Size] = {1};
    uint8_t out[kX25519Size];
    return !x25519(kAnyScalar, point.data(), out);
}

} // namespace

std::optional<X25519Recipient> X25519Recipient::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    const auto bytes = keyBytes(text, kRecipientHrp, kX25519Size, why);
    if (!bytes) {
        return refusedKey<std::optional<X25519Recipient>>(error, why);
    }
    // Case is judged only once the text has decoded, so a text that keyBytes refuses keeps the
    // reason it gave.
    if (hasUpper(text)) {
        return refusedKey<std::optional<X25519Recipient>>(error, KeyError::WrongCase);
    }
    X25519Recipient recipient;
    memcpy(recipient.publicKey_.data(), bytes->data(), kX25519Size);
    if (isLowOrder(recipient.publicKey_)) {
        return refusedKey<std::optional<X25519Recipient>>(error, KeyError::LowOrder);
    }
    return recipient;
}

std::string X25519Recipient::text() const {
    return keyText(kRecipientHrp,
                   std::string_view(reinterpret_cast<const char*>(publicKey_.data()), kX25519Size),
                   false);
}

// secret must point to kX25519Size readable bytes; no length is passed.
X25519Identity::X25519Identity(const uint8_t* secret) : secret_(secret, kX25519Size) {
    x25519Base(secret, publicKey_.data());
}

X25519Identity X25519Identity::generate() {
    uint8_t secret[kX25519Size];
    randomBytes(secret, sizeof secret);
    X25519Identity identity(secret);
    wipe(secret, sizeof secret);
    return identity;
}

std::optional<X25519Identity> X25519Identity::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    auto bytes = keyBytes(text, kIdentityHrp, kX25519Size, why);
    if (!bytes) {
        return refusedKey<std::optional<X25519Identity>>(error, why);
    }
    std::optional<X25519Identity> identity;
    if (!hasLower(text)) {
        identity = X25519Identity(reinterpret_cast<const uint8_t*>(bytes->data()));
    }
    // Reached in either case of the text, so the decoded secret is wiped before a wrong-case
    // refusal returns too.
    wipe(bytes->data(), bytes->size());
    if (!identity) {
        return refusedKey<std::optional<X25519Identity>>(error, KeyError::WrongCase);
    }
    return identity;
}

X25519Recipient X25519Identity::recipient() const {
    X25519Recipient recipient;
    // Set directly, as a friend: no text is parsed and the low-order check does not run.
    recipient.publicKey_ = publicKey_;
    return recipient;
}

std::string X25519Identity::text() const {
    // parse refuses an identity with lower case letters, hence true here where a recipient passes
    // false.
    return keyText(kIdentityHrp, secret_.view(), true);
}

} // namespace age
