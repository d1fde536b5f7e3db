// age's X25519 keys: a recipient (the public key, "age1...") and an
// identity (the secret scalar, "AGE-SECRET-KEY-1..."), each as Bech32
// text. The identity's secret is wiped when the object goes.
#pragma once

#include "age/x25519.h"
#include "crypto/secret_bytes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace age {

using PublicKey = std::array<uint8_t, kX25519Size>;

// Why a key's text was refused.
enum class KeyError {
    None,
    BadCharacter, // outside the alphabet
    MixedCase,    // upper and lower case letters together
    WrongCase,    // a recipient in upper case or an identity in lower case
    WrongPrefix,  // not "age1" / "AGE-SECRET-KEY-1"
    WrongLength,  // not 32 bytes
    BadChecksum,
    LowOrder, // a point that would give every sender the same secret
    NoKey,    // a key file without a single key
};

class X25519Recipient {
  public:
    // Empty, with error set, unless text is one whole recipient of a
    // usable key.
    static std::optional<X25519Recipient> parse(std::string_view text, KeyError* error = nullptr);

    const PublicKey& publicKey() const { return publicKey_; }
    std::string text() const;

  private:
    friend class X25519Identity;
    X25519Recipient() = default;

    PublicKey publicKey_{};
};

class X25519Identity {
  public:
    // A new identity from the random source.
    static X25519Identity generate();
    // Empty, with error set, unless text is one whole identity.
    static std::optional<X25519Identity> parse(std::string_view text, KeyError* error = nullptr);

    const uint8_t* secret() const { return secret_.bytes(); }
    X25519Recipient recipient() const;
    std::string text() const;

  private:
    explicit X25519Identity(const uint8_t* secret);

    SecretBytes secret_; // kX25519Size bytes
};

} // namespace age
