// RSA keys in the older PEM form, PKCS #1's RSAPrivateKey in DER, which
// "ssh-keygen -m PEM" still writes. Only unprotected ones: age reads a
// protected one with the public key of its ".pub" file beside it, which a
// key file alone cannot give.
#include "age/base64.h"
#include "age/ssh_keys.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"

#include <optional>

namespace age {

namespace {

constexpr std::string_view kRsa = "ssh-rsa";

// A reader of the few DER forms RSAPrivateKey uses: a SEQUENCE of INTEGERs.
class DerReader {
  public:
    explicit DerReader(std::string_view data) : rest_(data) {}

    // The contents of the next element of tag, or empty on any error.
    std::optional<std::string_view> element(uint8_t tag) {
        if (rest_.size() < 2 || uint8_t(rest_[0]) != tag) {
            return std::nullopt;
        }
        size_t length = uint8_t(rest_[1]);
        size_t header = 2;
        if (length & 0x80) {
            const size_t count = length & 0x7F;
            if (count == 0 || count > 3 || rest_.size() < 2 + count) {
                return std::nullopt;
            }
            length = 0;
            for (size_t i = 0; i < count; ++i) {
                length = length << 8 | uint8_t(rest_[2 + i]);
            }
            header += count;
        }
        if (rest_.size() - header < length) {
            return std::nullopt;
        }
        std::string_view contents = rest_.substr(header, length);
        rest_.remove_prefix(header + length);
        return contents;
    }

    // A non-negative INTEGER's magnitude without leading zeros.
    std::optional<std::string_view> integer() {
        auto value = element(0x02);
        if (!value || value->empty() || (uint8_t((*value)[0]) & 0x80) != 0) {
            return std::nullopt;
        }
        while (!value->empty() && (*value)[0] == 0) {
            value->remove_prefix(1);
        }
        return value;
    }

    bool atEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

std::unique_ptr<Identity> fail(SshKeyProblem& problem, SshKeyError error) {
    problem.error = error;
    return nullptr;
}

} // namespace

std::unique_ptr<Identity> rsaPemIdentity(std::string_view der, SshKeyProblem& problem) {
    DerReader outer(der);
    auto sequence = outer.element(0x30);
    if (!sequence || !outer.atEnd()) {
        return fail(problem, SshKeyError::Truncated);
    }
    DerReader fields(*sequence);
    std::optional<std::string_view> values[9];
    for (auto& value : values) {
        value = fields.integer();
        if (!value) {
            return fail(problem, SshKeyError::Truncated);
        }
    }
    // version 0: two primes; the rest is n, e, d, p, q, d mod (p-1), d mod
    // (q-1), q^-1 mod p.
    if (!values[0]->empty() || !fields.atEnd()) {
        return fail(problem, SshKeyError::Truncated);
    }
    std::string wire;
    putString(wire, kRsa);
    putMpint(wire, *values[2]);
    putMpint(wire, *values[1]);
    if (!sshRecipientOfWire(wire, problem)) {
        return nullptr;
    }
    RsaSecret key;
    key.n = std::string(*values[1]);
    key.e = std::string(*values[2]);
    key.d = SecretBytes(*values[3]);
    key.p = SecretBytes(*values[4]);
    key.q = SecretBytes(*values[5]);
    return std::make_unique<SshRsaIdentity>(wire, std::move(key));
}

} // namespace age
