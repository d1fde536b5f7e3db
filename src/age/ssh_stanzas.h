// The stanzas of ssh keys, "-> ssh-ed25519 <tag> <share>" and
// "-> ssh-rsa <tag>": an Ed25519 key turned into its Curve25519 form and
// tweaked by its own encoding, and RSA-OAEP with SHA-256. The tag, four
// bytes of SHA-256 of the public key, lets an identity pass by stanzas of
// other keys before any work, its passphrase included.
#pragma once

#include "age/recipient.h"
#include "crypto/secret_bytes.h"

#include <array>
#include <string>

namespace age {

inline constexpr size_t kMinRsaBits = 2048;

// The tag of a public key in its wire encoding: 6 base64 characters.
std::string sshTag(std::string_view wire);

// The public key line of a wire encoding, without a comment.
std::string sshKeyText(std::string_view wire);

// The Curve25519 u-coordinate of an Ed25519 public key, little-endian;
// false for an encoding that is no point of the curve, or one of low order.
bool ed25519ToX25519(const uint8_t edwards[32], uint8_t montgomery[32]);

class SshEd25519Recipient : public Recipient {
  public:
    // wire: "ssh-ed25519" and the 32-byte key, already checked;
    // montgomery: its u-coordinate.
    SshEd25519Recipient(std::string wire, const uint8_t montgomery[32]);
    KeyKind kind() const override { return KeyKind::SshEd25519; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override { return sshKeyText(wire_); }
    size_t wrappedSize() const override;

  private:
    std::string wire_;
    std::string tag_;
    std::array<uint8_t, 32> u_{};
    std::array<uint8_t, 32> tweak_{};
};

class SshRsaRecipient : public Recipient {
  public:
    // n, e: big-endian magnitudes; n of at least kMinRsaBits.
    SshRsaRecipient(std::string wire, std::string n, std::string e);
    KeyKind kind() const override { return KeyKind::SshRsa; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override { return sshKeyText(wire_); }
    size_t wrappedSize() const override;
    // Whether libgcrypt takes the key at all: a parser's last check.
    bool usable() const;

  private:
    std::string seal(const uint8_t fileKey[kFileKeySize]) const;

    std::string wire_;
    std::string tag_;
    std::string n_;
    std::string e_;
};

class SshEd25519Identity : public Identity {
  public:
    // seed: the 32-byte Ed25519 private seed.
    SshEd25519Identity(std::string wire, const uint8_t seed[32]);
    StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const override;
    std::string recipientText() const override { return sshKeyText(wire_); }

  private:
    std::string wire_;
    std::string tag_;
    SecretBytes scalar_; // the X25519 scalar: the first half of SHA-512(seed)
    std::array<uint8_t, 32> u_{};
    std::array<uint8_t, 32> tweak_{};
};

// An RSA private key, big-endian magnitudes.
struct RsaSecret {
    std::string n, e; // public
    SecretBytes d, p, q;

    // Whether p and q are above 1 and p * q = n: a damaged or forged key
    // file is refused before libgcrypt works with it.
    bool consistent() const;
};

class SshRsaIdentity : public Identity {
  public:
    SshRsaIdentity(std::string wire, RsaSecret key);
    StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const override;
    std::string recipientText() const override { return sshKeyText(wire_); }

  private:
    std::string wire_;
    std::string tag_;
    RsaSecret key_;
};

// Whether stanza is of type and carries tag, however well formed the rest.
bool stanzaTagIs(const Stanza& stanza, std::string_view type, std::string_view tag);

} // namespace age
