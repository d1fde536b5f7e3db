/*
 * Seals a file key under a passphrase, recovers it from a parsed header, and computes the header's
 * MAC. Wrapping and unwrapping both derive their key in wrapKey, so the same passphrase, salt and
 * work factor lead to the same key. The stanza carries the salt and work factor from one to the
 * other, and unwrapping checks its shape and cost before it runs scrypt.
 */
#include "age/passphrase.h"

#include "age/base64.h"

#include <cstring>
#include <string>

namespace age {

namespace {

constexpr std::string_view kType = "scrypt";
constexpr std::string_view kSaltLabel = "age-encryption.org/v1/scrypt";
constexpr size_t kSaltSize = 16;
// A fixed nonce is enough because each wrapping key comes from a fresh random salt and seals a
// single message.
constexpr uint8_t kZeroNonce[kNonceSize] = {};

// scrypt's salt is the label followed by the stanza's salt, 28 + 16 = 44 bytes; salt must point to
// kSaltSize bytes.
bool wrapKey(std::string_view passphrase, const uint8_t* salt, int workFactor, Key key) {
    std::string labelled(kSaltLabel);
    labelled.append(reinterpret_cast<const char*>(salt), kSaltSize);
    return scrypt(passphrase, reinterpret_cast<const uint8_t*>(labelled.data()), labelled.size(),
                  workFactor, key, kKeySize);
}

// ^[1-9][0-9]*$, and no more than this build can take.
std::optional<int> workFactorOf(const std::string& text) {
    // At most two digits, so the value cannot overflow: "18" gives 1 * 10 + 8, while "08" and
    // "100" are refused.
    if (text.empty() || text.size() > 2 || text[0] < '1' || text[0] > '9') {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool wrapFileKey(std::string_view passphrase, int workFactor, const uint8_t fileKey[kFileKeySize],
                 Stanza& stanza) {
    uint8_t salt[kSaltSize];
    randomBytes(salt, sizeof salt);
    Key key;
    if (!wrapKey(passphrase, salt, workFactor, key)) {
        return false;
    }
    uint8_t body[kFileKeySize + kTagSize];
    ChaChaPoly(key).seal(kZeroNonce, fileKey, kFileKeySize, body);
    wipe(key, sizeof key);
    // unwrapFileKey reads these by position: type, salt, work factor.
    stanza.args = {std::string(kType),
                   base64Encode(std::string_view(reinterpret_cast<char*>(salt), kSaltSize), false),
                   std::to_string(workFactor)};
    stanza.body.assign(reinterpret_cast<char*>(body), sizeof body);
    return true;
}

Unwrap unwrapFileKey(std::string_view passphrase, const std::vector<Stanza>& stanzas,
                     uint8_t fileKey[kFileKeySize], int maxWorkFactor) {
    bool found = false;
    for (const Stanza& stanza : stanzas) {
        // Needs at least one argument in each stanza, which parseHeader ensures.
        found = found || stanza.args[0] == kType;
    }
    if (!found) {
        return Unwrap::NotPassphrase;
    }
    // A passphrase file has one recipient only: anything beside it is not
    // what the format allows.
    if (stanzas.size() != 1) {
        return Unwrap::Malformed;
    }
    const Stanza& stanza = stanzas[0];
    const auto salt = stanza.args.size() == 3 ? base64Decode(stanza.args[1], false) : std::nullopt;
    const auto workFactor = salt ? workFactorOf(stanza.args[2]) : std::nullopt;
    // The exact body size matters: open reads kFileKeySize bytes and then the tag from it.
    if (!salt || salt->size() != kSaltSize || !workFactor ||
        stanza.body.size() != kFileKeySize + kTagSize) {
        return Unwrap::Malformed;
    }
    // The file names its own cost, and each step up doubles scrypt's memory.
    if (*workFactor > maxWorkFactor) {
        return Unwrap::TooCostly;
    }
    Key key;
    if (!wrapKey(passphrase, reinterpret_cast<const uint8_t*>(salt->data()), *workFactor, key)) {
        return Unwrap::NoMemory;
    }
    const bool opened = ChaChaPoly(key).open(
        kZeroNonce, reinterpret_cast<const uint8_t*>(stanza.body.data()), kFileKeySize, fileKey);
    wipe(key, sizeof key);
    // The tag cannot tell a wrong passphrase from an altered stanza. Decryption comes before the
    // tag check, so fileKey may have been written even when this is not Ok.
    return opened ? Unwrap::Ok : Unwrap::WrongPassphrase;
}

void headerMac(const uint8_t fileKey[kFileKeySize], std::string_view macInput,
               uint8_t mac[kMacSize]) {
    Key key;
    // The label keeps this key apart from the payload's, which is drawn from the same file key.
    hkdfSha256(fileKey, kFileKeySize, nullptr, 0, "header", key);
    hmacSha256(key, sizeof key, reinterpret_cast<const uint8_t*>(macInput.data()), macInput.size(),
               mac);
    wipe(key, sizeof key);
}

} // namespace age
