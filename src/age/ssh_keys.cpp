/*
 * Turns ssh public keys into age recipients. A text line is split into its type and base64 words,
 * decoded, and its type compared with the one inside; the decoded bytes then go to
 * sshRecipientOfWire, which checks the fields of an Ed25519 or RSA key. Private key files enter at
 * that second step through usableSshIdentityKey, so both kinds of input meet the same checks. Each
 * failure leaves its cause in the caller's SshKeyProblem.
 */
#include "age/ssh_keys.h"

#include "age/base64.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"

namespace age {

namespace {

constexpr std::string_view kEd25519 = "ssh-ed25519";
constexpr std::string_view kRsa = "ssh-rsa";

// A line end too: a ".pub" file's text ends in one.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view firstWord(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

// Counts from the highest set bit of a big-endian number: 01 00 gives 8 + 1 = 9, and 256 bytes
// starting with 80 give 2040 + 8 = 2048.
size_t bitsOf(std::string_view magnitude) {
    if (magnitude.empty()) {
        return 0;
    }
    size_t bits = 8 * (magnitude.size() - 1);
    for (auto top = uint8_t(magnitude[0]); top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

std::unique_ptr<Recipient> fail(SshKeyProblem& problem, SshKeyError error,
                                std::string_view name = {}) {
    problem.error = error;
    problem.name = std::string(name);
    return nullptr;
}

std::unique_ptr<Recipient> ed25519Recipient(const std::string& wire, WireReader& reader,
                                            SshKeyProblem& problem) {
    std::string_view key = reader.string();
    if (!reader.atEnd() || key.size() != 32) {
        return fail(problem, SshKeyError::Truncated);
    }
    uint8_t u[32];
    // Stanzas use X25519, so the Edwards point is converted once here, and a key that has no
    // usable counterpart is refused before a recipient exists.
    if (!ed25519ToX25519(reinterpret_cast<const uint8_t*>(key.data()), u)) {
        return fail(problem, SshKeyError::BadKey);
    }
    return std::make_unique<SshEd25519Recipient>(wire, u);
}

// The usual 65537 is 01 00 01: three bytes, the last one odd.
bool rsaExponentUsable(std::string_view e) {
    // 3 to 2^24 - 1 and odd, as OpenSSH and age take them.
    return !e.empty() && e.size() <= 3 && (uint8_t(e.back()) & 1) != 0 &&
           !(e.size() == 1 && uint8_t(e[0]) < 3);
}

std::unique_ptr<Recipient> rsaRecipient(const std::string& wire, WireReader& reader,
                                        SshKeyProblem& problem) {
    std::string_view e = reader.mpint();
    std::string_view n = reader.mpint();
    if (!reader.atEnd()) {
        return fail(problem, SshKeyError::Truncated);
    }
    if (!rsaExponentUsable(e) || n.empty() || (uint8_t(n.back()) & 1) == 0) {
        return fail(problem, SshKeyError::BadKey);
    }
    // Has to stay after the exponent and modulus checks. usableSshIdentityKey accepts TooSmall for
    // private keys and so relies on it meaning that those have passed; a check placed below this
    // one is not made for small keys.
    if (bitsOf(n) < kMinRsaBits) {
        return fail(problem, SshKeyError::TooSmall);
    }
    auto recipient = std::make_unique<SshRsaRecipient>(wire, std::string(n), std::string(e));
    if (!recipient->usable()) {
        return fail(problem, SshKeyError::BadKey);
    }
    return recipient;
}

} // namespace

bool looksLikeSshKey(std::string_view text) {
    const std::string_view type = firstWord(text);
    for (std::string_view prefix : {"ssh-", "ecdsa-", "sk-"}) {
        if (type.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Recipient> parseSshRecipient(std::string_view line, SshKeyProblem& problem) {
    problem = {};
    const std::string_view type = firstWord(line);
    if (type != kEd25519 && type != kRsa) {
        return fail(problem, SshKeyError::UnsupportedType, type);
    }
    std::string_view rest = line.substr(type.size());
    while (!rest.empty() && isSpace(rest.front())) {
        rest.remove_prefix(1);
    }
    // What follows the key is its comment, which age ignores.
    auto wire = base64Decode(firstWord(rest), true);
    if (!wire || wire->empty()) {
        return fail(problem, SshKeyError::BadBase64);
    }
    WireReader reader(*wire);
    const std::string_view inner = reader.string();
    // If the inner type cannot be read, this is passed over and sshRecipientOfWire reports
    // Truncated.
    if (reader.ok() && inner != type) {
        return fail(problem, SshKeyError::WrongType, inner);
    }
    return sshRecipientOfWire(*wire, problem);
}

std::unique_ptr<Recipient> sshRecipientOfWire(const std::string& wire, SshKeyProblem& problem) {
    problem = {};
    WireReader reader(wire);
    const std::string_view type = reader.string();
    if (!reader.ok()) {
        return fail(problem, SshKeyError::Truncated);
    }
    if (type == kEd25519) {
        return ed25519Recipient(wire, reader, problem);
    }
    if (type == kRsa) {
        return rsaRecipient(wire, reader, problem);
    }
    return fail(problem, SshKeyError::UnsupportedType, type);
}

bool usableSshIdentityKey(const std::string& wire, SshKeyProblem& problem) {
    if (sshRecipientOfWire(wire, problem) || problem.error == SshKeyError::TooSmall) {
        // A small RSA key has left TooSmall in problem, which must not reach the caller along with
        // true.
        problem = {};
        return true;
    }
    return false;
}

} // namespace age
