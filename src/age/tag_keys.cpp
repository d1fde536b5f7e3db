/*
 * Parses the two kinds of tagged public key and wraps file keys for them. parse() decodes the
 * text, refuses upper case and checks the key, so that wrap() can encapsulate without a failure
 * path. Each wrap() runs its own KEM for a shared secret and an encapsulation, then hands both to
 * tagStanza(), which seals the file key with HPKE and computes the tag. The sizes come from
 * tagStanzaSize(), which must follow the same layout as tagStanza().
 */
#include "age/tag_keys.h"

#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/hpke.h"
#include "age/key_text.h"

#include <cstring>

namespace age {

namespace {

constexpr std::string_view kTagHrp = "age1tag";
constexpr std::string_view kTagPqHrp = "age1tagpq";
constexpr std::string_view kTagType = "p256tag";
constexpr std::string_view kTagPqType = "mlkem768p256tag";
// The info strings below go into both the HPKE seal and the stanza's tag, so the two types stay
// apart even for equal inputs.
constexpr std::string_view kTagInfo = "age-encryption.org/p256tag";
constexpr std::string_view kTagPqInfo = "age-encryption.org/mlkem768p256tag";
constexpr size_t kBodySize = kFileKeySize + kTagSize;

// A view, not a copy: the bytes must outlive its use.
std::string_view chars(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// The stanza of either type, once the KEM has given enc and shared.
Stanza tagStanza(std::string_view type, std::string_view info, std::string_view enc,
                 std::string_view point, const uint8_t shared[hpke::kSharedSize],
                 const uint8_t fileKey[kFileKeySize]) {
    uint8_t body[kBodySize];
    // The KEM is picked by type alone, and whatever is not kTagType is sealed as the hybrid, so
    // type and info must be passed as a matching pair.
    hpke::seal(type == kTagType ? hpke::kDhkemP256 : hpke::kMlkemP256, shared, info, fileKey,
               kFileKeySize, body);
    const auto tag = stanzaTag(info, enc, point);
    Stanza stanza;
    stanza.args = {std::string(type), base64Encode(chars(tag.data(), tag.size()), false),
                   base64Encode(enc, false)};
    stanza.body.assign(chars(body, sizeof body));
    return stanza;
}

// The stanza's size for an enc of encSize bytes.
size_t tagStanzaSize(std::string_view type, size_t encSize) {
    // Only lengths count here, so filler stands in for the real text. Unpadded base64 of n bytes
    // takes (4n + 2) / 3 characters: 6 for the 4-byte tag, and 87 for a 65-byte enc.
    return formattedSize(
        {{std::string(type), std::string(6, 'A'), std::string((encSize * 4 + 2) / 3, 'A')},
         std::string(kBodySize, '\0')});
}

} // namespace

std::array<uint8_t, 4> stanzaTag(std::string_view info, std::string_view enc,
                                 std::string_view point) {
    uint8_t digest[32];
    Sha256 sha;
    sha.update(reinterpret_cast<const uint8_t*>(point.data()), point.size());
    sha.final(digest);
    std::string ikm(enc);
    // Only the first 4 bytes of the point's digest go in, after the whole of enc.
    ikm.append(reinterpret_cast<const char*>(digest), 4);
    uint8_t extracted[32];
    // HKDF-Extract is HMAC with the salt as its key, so info is the key and ikm the message. As
    // enc is part of ikm, the tag changes from one wrap to the next and does not by itself name
    // the recipient.
    hmacSha256(reinterpret_cast<const uint8_t*>(info.data()), info.size(),
               reinterpret_cast<const uint8_t*>(ikm.data()), ikm.size(), extracted);
    return {extracted[0], extracted[1], extracted[2], extracted[3]};
}

std::optional<TagRecipient> TagRecipient::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    const auto bytes = keyBytes(text, kTagHrp, p256::kCompressedSize, why);
    if (!bytes) {
        return refusedKey<std::optional<TagRecipient>>(error, why);
    }
    // Checked after decoding, so text that does not decode reports that reason, and WrongCase is
    // left for text that is otherwise readable.
    if (hasUpper(text)) {
        return refusedKey<std::optional<TagRecipient>>(error, KeyError::WrongCase);
    }
    TagRecipient recipient;
    memcpy(recipient.compressed_.data(), bytes->data(), p256::kCompressedSize);
    // Both forms are kept: the compressed one for text() and the tag, the decompressed one for the
    // key exchange in wrap().
    if (!p256::decompress(recipient.compressed_.data(), recipient.point_.data())) {
        return refusedKey<std::optional<TagRecipient>>(error, KeyError::BadKey);
    }
    return recipient;
}

std::string TagRecipient::text() const {
    return keyText(kTagHrp, chars(compressed_.data(), compressed_.size()), false);
}

size_t TagRecipient::wrappedSize() const {
    return tagStanzaSize(kTagType, p256::kPointSize);
}

Stanza TagRecipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    uint8_t ephemeral[p256::kScalarSize];
    uint8_t enc[p256::kPointSize];
    uint8_t shared[hpke::kSharedSize];
    p256::randomScalar(ephemeral);
    // The point was checked on parsing, and the scalar is one.
    hpke::dhkemP256Encap(point_.data(), ephemeral, enc, shared);
    // The ephemeral scalar and the public point together give the shared secret, so the scalar is
    // wiped as soon as the encapsulation is done.
    wipe(ephemeral, sizeof ephemeral);
    Stanza stanza = tagStanza(kTagType, kTagInfo, chars(enc, sizeof enc),
                              chars(compressed_.data(), compressed_.size()), shared, fileKey);
    wipe(shared, sizeof shared);
    return stanza;
}

std::optional<TagPqRecipient> TagPqRecipient::parse(std::string_view text, KeyError* error) {
    KeyError why = KeyError::None;
    const auto bytes = keyBytes(text, kTagPqHrp, mlkemp256::kPublicKeySize, why);
    if (!bytes) {
        return refusedKey<std::optional<TagPqRecipient>>(error, why);
    }
    if (hasUpper(text)) {
        return refusedKey<std::optional<TagPqRecipient>>(error, KeyError::WrongCase);
    }
    TagPqRecipient recipient;
    memcpy(recipient.publicKey_.data(), bytes->data(), mlkemp256::kPublicKeySize);
    // wrap() has no way to report a bad key, so it has to be refused here.
    if (!mlkemp256::publicKeyValid(recipient.publicKey_.data())) {
        return refusedKey<std::optional<TagPqRecipient>>(error, KeyError::BadKey);
    }
    return recipient;
}

std::string TagPqRecipient::text() const {
    return keyText(kTagPqHrp, chars(publicKey_.data(), publicKey_.size()), false);
}

size_t TagPqRecipient::wrappedSize() const {
    return tagStanzaSize(kTagPqType, mlkemp256::kEncSize);
}

Stanza TagPqRecipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    uint8_t enc[mlkemp256::kEncSize];
    uint8_t shared[mlkemp256::kSharedSize];
    mlkemp256::encapsulate(publicKey_.data(), shared, enc);
    // The public key is the ML-KEM key followed by the P-256 point. The tag covers just that
    // point, in its uncompressed form, where TagRecipient uses the compressed one.
    const uint8_t* point = publicKey_.data() + mlkem768::kEncapsKeySize;
    Stanza stanza = tagStanza(kTagPqType, kTagPqInfo, chars(enc, sizeof enc),
                              chars(point, p256::kPointSize), shared, fileKey);
    wipe(shared, sizeof shared);
    return stanza;
}

} // namespace age
