// The tagged recipients of hardware keys, for encryption only (their
// identities stay in the hardware): "age1tag1..." (a compressed P-256
// point; stanza "-> p256tag <tag> <enc>") and "age1tagpq1..." (an ML-KEM-768
// key and an uncompressed P-256 point; "-> mlkem768p256tag <tag> <enc>").
// The 4-byte tag lets the hardware skip stanzas for other keys unasked.
#pragma once

#include "age/keys.h"
#include "age/mlkem_p256.h"
#include "age/p256.h"
#include "age/recipient.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace age {

class TagRecipient : public Recipient {
  public:
    // Empty, with error set, unless text is a compressed point on the curve.
    static std::optional<TagRecipient> parse(std::string_view text, KeyError* error = nullptr);

    KeyKind kind() const override { return KeyKind::Tag; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override;
    size_t wrappedSize() const override;

  private:
    TagRecipient() = default;

    std::array<uint8_t, p256::kCompressedSize> compressed_{};
    std::array<uint8_t, p256::kPointSize> point_{};
};

class TagPqRecipient : public Recipient {
  public:
    static std::optional<TagPqRecipient> parse(std::string_view text, KeyError* error = nullptr);

    KeyKind kind() const override { return KeyKind::TagPq; }
    Stanza wrap(const uint8_t fileKey[kFileKeySize]) const override;
    std::string text() const override;
    size_t wrappedSize() const override;

  private:
    TagPqRecipient() = default;

    std::array<uint8_t, mlkemp256::kPublicKeySize> publicKey_{};
};

// HKDF-Extract-SHA-256(salt = info, ikm = enc || SHA-256(point)[:4])[:4],
// the tag of one stanza: for tests that play the hardware's part too.
std::array<uint8_t, 4> stanzaTag(std::string_view info, std::string_view enc,
                                 std::string_view point);

} // namespace age
