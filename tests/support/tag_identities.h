// The hardware's side of the tagged recipients, for tests only: a P-256
// key (p256tag) and an MLKEM768-P256 key (mlkem768p256tag) held in memory,
// whose identities check a stanza's tag and open its body with RFC 9180's
// open operation. ZUNO itself only encrypts to these.
#pragma once

#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/hpke.h"
#include "age/key_text.h"
#include "age/mlkem_p256.h"
#include "age/p256.h"
#include "age/recipient.h"
#include "age/tag_keys.h"
#include "crypto/keccak.h"
#include "crypto/mlkem768.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace tagtest {

inline std::string_view chars(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// The enc of a stanza of type for the point, when its tag is the point's.
inline std::optional<std::string> encFor(const age::Stanza& stanza, std::string_view type,
                                         std::string_view info, std::string_view point,
                                         size_t encSize) {
    if (stanza.args[0] != type || stanza.args.size() != 3) {
        return std::nullopt;
    }
    const auto tag = age::base64Decode(stanza.args[1], false);
    auto enc = age::base64Decode(stanza.args[2], false);
    if (!tag || !enc || enc->size() != encSize || stanza.body.size() != 32) {
        return std::nullopt;
    }
    const auto own = age::stanzaTag(info, *enc, point);
    if (tag->size() != 4 || memcmp(tag->data(), own.data(), 4) != 0) {
        return std::nullopt;
    }
    return enc;
}

inline age::StanzaTry opened(uint16_t kem, const uint8_t* shared, std::string_view info,
                             const age::Stanza& stanza, uint8_t* fileKey) {
    return age::hpke::open(kem, shared, info, reinterpret_cast<const uint8_t*>(stanza.body.data()),
                           age::kFileKeySize, fileKey)
               ? age::StanzaTry::Opened
               : age::StanzaTry::NotMine;
}

class P256TagIdentity : public age::Identity {
  public:
    P256TagIdentity() {
        age::p256::randomScalar(secret_);
        age::p256::multiply(secret_, nullptr, point_);
        compressed_[0] = uint8_t(0x02 | (point_[64] & 1));
        memcpy(compressed_ + 1, point_ + 1, 32);
    }

    std::string recipientText() const override {
        return age::keyText("age1tag", chars(compressed_, sizeof compressed_), false);
    }

    age::StanzaTry unwrap(const age::Stanza& stanza, uint8_t* fileKey) const override {
        const auto enc = encFor(stanza, "p256tag", kInfo, chars(compressed_, sizeof compressed_),
                                age::p256::kPointSize);
        uint8_t shared[32];
        if (!enc || !age::hpke::dhkemP256Decap(reinterpret_cast<const uint8_t*>(enc->data()),
                                               secret_, shared)) {
            return age::StanzaTry::NotMine;
        }
        return opened(age::hpke::kDhkemP256, shared, kInfo, stanza, fileKey);
    }

  private:
    static constexpr std::string_view kInfo = "age-encryption.org/p256tag";
    uint8_t secret_[32];
    uint8_t point_[65];
    uint8_t compressed_[33];
};

class MlkemP256TagIdentity : public age::Identity {
  public:
    // The key of a 32-byte seed, expanded as the hybrid KEM's key
    // generation does: SHAKE256 to ML-KEM's d and z and 128 bytes from which
    // the first 32-byte run below the group order is the P-256 scalar.
    MlkemP256TagIdentity() {
        uint8_t seed[32];
        age::randomBytes(seed, sizeof seed);
        expand(seed);
    }
    explicit MlkemP256TagIdentity(const uint8_t seed[32]) { expand(seed); }

    std::string recipientText() const override {
        return age::keyText("age1tagpq", chars(publicKey_.data(), publicKey_.size()), false);
    }

    age::StanzaTry unwrap(const age::Stanza& stanza, uint8_t* fileKey) const override {
        const uint8_t* point = publicKey_.data() + mlkem768::kEncapsKeySize;
        const auto enc =
            encFor(stanza, "mlkem768p256tag", kInfo, chars(point, 65), age::mlkemp256::kEncSize);
        if (!enc) {
            return age::StanzaTry::NotMine;
        }
        const auto* ct = reinterpret_cast<const uint8_t*>(enc->data());
        const uint8_t* ctT = ct + mlkem768::kCiphertextSize;
        uint8_t ssPq[32];
        uint8_t ssT[32];
        uint8_t shared[32];
        if (!mlkem768::decaps(dk_, ct, ssPq) || !age::p256::sharedX(scalar_, ctT, ssT)) {
            return age::StanzaTry::NotMine;
        }
        age::mlkemp256::combine(ssPq, ssT, ctT, point, shared);
        return opened(age::hpke::kMlkemP256, shared, kInfo, stanza, fileKey);
    }

  private:
    void expand(const uint8_t seed[32]) {
        uint8_t full[64 + 128];
        keccak::shake256(seed, 32, nullptr, 0, full, sizeof full);
        mlkem768::keyGen(full, full + 32, publicKey_.data(), dk_);
        uint8_t* point = publicKey_.data() + mlkem768::kEncapsKeySize;
        for (size_t at = 64; at < sizeof full; at += 32) {
            memcpy(scalar_, full + at, 32);
            if (age::p256::multiply(scalar_, nullptr, point)) {
                break;
            }
        }
        age::wipe(full, sizeof full);
    }

    static constexpr std::string_view kInfo = "age-encryption.org/mlkem768p256tag";
    std::array<uint8_t, age::mlkemp256::kPublicKeySize> publicKey_{};
    SecretBytes dk_;
    uint8_t scalar_[32];
};

} // namespace tagtest
