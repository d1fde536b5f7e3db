// age's post-quantum keys (MLKEM768-X25519, X-Wing): a recipient
// ("age1pq1...", the 1,216-byte public key) and an identity
// ("AGE-SECRET-KEY-PQ-1...", a 32-byte seed), and their stanza
// "-> mlkem768x25519 <enc>": the file key sealed by HPKE to the public key.
#pragma once

#include "age/keys.h"
#include "age/recipient.h"
#include "age/xwing.h"
#include "crypto/secret_bytes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace age {

class PqRecipient : public Recipient {
  public:
    // Empty, with error set, unless text is one whole recipient of a
    // usable key.
    static std::optional<PqRecipient> parse(std::string_view text, KeyError* error = nullptr);

    KeyKind kind() const override { return KeyKind::PostQuantum; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override;
    size_t wrappedSize() const override;

  private:
    friend class PqIdentity;
    PqRecipient() = default;

    std::array<uint8_t, xwing::kPublicKeySize> publicKey_{};
};

class PqIdentity : public Identity {
  public:
    static PqIdentity generate();
    static std::optional<PqIdentity> parse(std::string_view text, KeyError* error = nullptr);

    PqRecipient recipient() const;
    std::string text() const;
    StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const override;
    std::string recipientText() const override { return recipient().text(); }

  private:
    explicit PqIdentity(const uint8_t* seed) : seed_(seed, xwing::kSeedSize) {}

    SecretBytes seed_; // xwing::kSeedSize bytes
};

// What keygen writes for a post-quantum key.
std::string identityFileText(const PqIdentity& identity, std::string_view created);

} // namespace age
