/*
 * Converts X25519 keys between raw bytes and Bech32 text. Both parse methods go through keyBytes
 * for decoding, prefix and length, and then apply the case rule of their own kind; a recipient is
 * also tested for low order. Since identities pass through the same helpers, the buffers that held
 * key bytes on the way are wiped there and in the identity's methods.
 */
#include "age/keys.h"

#include "age/bech32.h"
#include "age/gcrypt_primitives.h"

#include <algorithm>
#include <cstring>

namespace age {

namespace {

constexpr std::string_view kRecipientHrp = "age";
// Lower case although an identity's text is upper case: the comparison in keyBytes relies on
// bech32Decode giving the hrp in lower case.
constexpr std::string_view kIdentityHrp = "age-secret-key-";

KeyError keyErrorOf(Bech32Error error) {
    switch (error) {
    case Bech32Error::None:
        return KeyError::None;
    case Bech32Error::TooLong:
    case Bech32Error::TooShort:
        return KeyError::WrongLength;
    case Bech32Error::BadCharacter:
        return KeyError::BadCharacter;
    case Bech32Error::MixedCase:
        return KeyError::MixedCase;
    case Bech32Error::NoSeparator:
        return KeyError::WrongPrefix;
    case Bech32Error::BadChecksum:
        break;
    }
    // Stands after the switch so that a value outside the listed cases also ends as an error, not
    // as None.
    return KeyError::BadChecksum;
}

bool hasLower(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool hasUpper(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The 32 key bytes of text, whose hrp must be hrp; the case is the
// caller's to check, as it differs between the two kinds.
std::optional<std::string> keyBytes(std::string_view text, std::string_view hrp, KeyError& error) {
    Bech32Decoded decoded = bech32Decode(text);
    error = keyErrorOf(decoded.error);
    if (!decoded.value) {
        return std::nullopt;
    }
    if (decoded.value->hrp != hrp) {
        error = KeyError::WrongPrefix;
        return std::nullopt;
    }
    // A reference, so that the wipe below clears the decoder's own vector and not a copy. It runs
    // before the length check, which covers the refused key as well.
    std::vector<uint8_t>& values = decoded.value->values;
    auto bytes = fromFiveBits(values);
    wipe(values.data(), values.size());
    // 32 bytes are 256 bits, which take 52 values of five bits with 4 bits of padding.
    if (!bytes || bytes->size() != kX25519Size) {
        if (bytes) {
            wipe(bytes->data(), bytes->size());
        }
        error = KeyError::WrongLength;
        return std::nullopt;
    }
    return bytes;
}

// Every clamped scalar is a multiple of the cofactor, so any one of them
// takes a point of low order to zero, and only such a point.
bool isLowOrder(const PublicKey& point) {
    // Clamping clears the lowest three bits and sets bit 254, so this 1 is used as 2^254, a
    // multiple of the cofactor 8.
    static constexpr uint8_t kAnyScalar[kX25519Size] = {1};
    uint8_t out[kX25519Size];
    // Relies on x25519 returning false for an all-zero result; the output itself is not needed.
    return !x25519(kAnyScalar, point.data(), out);
}

template <typename T> std::optional<T> refused(KeyError* out, KeyError error) {
    if (out != nullptr) {
        *out = error;
    }
    return std::nullopt;
}

} // namespace

std::optional<X25519Recipient> X25519Recipient::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    const auto bytes = keyBytes(text, kRecipientHrp, why);
    if (!bytes) {
        return refused<X25519Recipient>(error, why);
    }
    // Mixed case has its own error from the decoder, so an upper-case letter found here means the
    // whole text is in upper case.
    if (hasUpper(text)) {
        return refused<X25519Recipient>(error, KeyError::WrongCase);
    }
    X25519Recipient recipient;
    memcpy(recipient.publicKey_.data(), bytes->data(), kX25519Size);
    if (isLowOrder(recipient.publicKey_)) {
        return refused<X25519Recipient>(error, KeyError::LowOrder);
    }
    return recipient;
}

std::string X25519Recipient::text() const {
    return bech32Encode(
        kRecipientHrp, toFiveBits(std::string_view(reinterpret_cast<const char*>(publicKey_.data()),
                                                   publicKey_.size())));
}

X25519Identity::X25519Identity(const uint8_t* secret) : secret_(secret, kX25519Size) {}

X25519Identity X25519Identity::generate() {
    uint8_t secret[kX25519Size];
    // The bytes are stored as drawn, without clamping, and text() encodes these same 32 bytes.
    randomBytes(secret, sizeof secret);
    X25519Identity identity(secret);
    wipe(secret, sizeof secret);
    return identity;
}

std::optional<X25519Identity> X25519Identity::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    auto bytes = keyBytes(text, kIdentityHrp, why);
    if (!bytes) {
        return refused<X25519Identity>(error, why);
    }
    // Filled or left empty before the wipe, so that the decoded secret is cleared on both paths
    // before either return.
    std::optional<X25519Identity> identity;
    if (!hasLower(text)) {
        identity = X25519Identity(reinterpret_cast<const uint8_t*>(bytes->data()));
    }
    wipe(bytes->data(), bytes->size());
    if (!identity) {
        return refused<X25519Identity>(error, KeyError::WrongCase);
    }
    return identity;
}

X25519Recipient X25519Identity::recipient() const {
    X25519Recipient recipient;
    // Computed anew at each call; the identity stores nothing but its secret.
    x25519Base(secret(), recipient.publicKey_.data());
    return recipient;
}

std::string X25519Identity::text() const {
    std::vector<uint8_t> values = toFiveBits(secret_.view());
    std::string text = bech32Encode(kIdentityHrp, values);
    wipe(values.data(), values.size());
    // Done after encoding, on the finished text, because parse refuses an identity with any
    // lower-case letter. Digits and hyphens stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

} // namespace age
