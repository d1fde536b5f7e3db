// age's X25519 keys: a recipient (the public key, "age1...") and an
// identity (the secret scalar, "AGE-SECRET-KEY-1..."), each as Bech32
// text. The identity's secret is wiped when the object goes.
#pragma once

#include "age/recipient.h"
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
    LowOrder,  // a point that would give every sender the same secret
    NoKey,     // a key file without a single key
    BadKey,    // a post-quantum or P-256 key that no key generation makes
    BadSshKey, // an ssh key line age does not take; the why in an SshKeyProblem
};

class X25519Recipient : public Recipient {
  public:
    // Empty, with error set, unless text is one whole recipient of a
    // usable key.
    static std::optional<X25519Recipient> parse(std::string_view text, KeyError* error = nullptr);

    const PublicKey& publicKey() const { return publicKey_; }
    KeyKind kind() const override { return KeyKind::X25519; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override;
    size_t wrappedSize() const override;

  private:
    friend class X25519Identity;
    X25519Recipient() = default;

    PublicKey publicKey_{};
};

class X25519Identity : public Identity {
  public:
    // A new identity from the random source.
    static X25519Identity generate();
    // Empty, with error set, unless text is one whole identity.
    static std::optional<X25519Identity> parse(std::string_view text, KeyError* error = nullptr);

    const uint8_t* secret() const { return secret_.bytes(); }
    X25519Recipient recipient() const;
    std::string text() const;
    StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const override;
    std::string recipientText() const override { return recipient().text(); }

  private:
    explicit X25519Identity(const uint8_t* secret);

    SecretBytes secret_; // kX25519Size bytes
    PublicKey publicKey_{};
};

} // namespace age
