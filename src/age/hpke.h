// HPKE (RFC 9180) in base mode with HKDF-SHA256 and ChaCha20Poly1305, for
// any KEM that hands over a 32-byte shared secret: the key schedule, the
// one seal and open the age stanzas make, and DHKEM(P-256, HKDF-SHA256).
#pragma once

#include "age/p256.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace age::hpke {

inline constexpr uint16_t kXWing = 0x647a;
inline constexpr uint16_t kDhkemP256 = 0x0010;
inline constexpr uint16_t kMlkemP256 = 0x0050;
inline constexpr size_t kSharedSize = 32;
inline constexpr size_t kKeySize = 32;
inline constexpr size_t kNonceSize = 12;

// LabeledExtract and LabeledExpand (RFC 9180, section 4) under a suite id;
// out holds 32 bytes, resp. size (at most 32).
void labeledExtract(std::string_view suiteId, std::string_view salt, std::string_view label,
                    std::string_view ikm, uint8_t out[32]);
void labeledExpand(std::string_view suiteId, const uint8_t prk[32], std::string_view label,
                   std::string_view info, uint8_t* out, size_t size);

// The base mode's key and nonce for a KEM's shared secret (section 5.1).
void keySchedule(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
                 uint8_t key[kKeySize], uint8_t nonce[kNonceSize]);

// The first seal of a base-mode context: size bytes of ciphertext and the
// 16-byte tag into out.
void seal(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
          const uint8_t* plain, size_t size, uint8_t* out, std::string_view aad = {});
// Its open: in holds size bytes of ciphertext and the tag; false when the
// tag does not verify.
bool open(uint16_t kemId, const uint8_t shared[kSharedSize], std::string_view info,
          const uint8_t* in, size_t size, uint8_t* out, std::string_view aad = {});

// DHKEM(P-256, HKDF-SHA256) (section 4.1) with the ephemeral secret given:
// enc and the shared secret for pkR. False when pkR is not on the curve or
// skE is not a scalar.
bool dhkemP256Encap(const uint8_t pkR[p256::kPointSize], const uint8_t skE[p256::kScalarSize],
                    uint8_t enc[p256::kPointSize], uint8_t shared[kSharedSize]);
// And its other side, with the recipient's secret.
bool dhkemP256Decap(const uint8_t enc[p256::kPointSize], const uint8_t skR[p256::kScalarSize],
                    uint8_t shared[kSharedSize]);

} // namespace age::hpke
