/*
 * Turns a password text into the age passphrase and, on demand, into a .kry key.
 */
#include "job/secret.h"

#include "codec/windows1250.h"
#include "kry/password_digest.h"

std::optional<SecretBytes> keyFromPassword(std::string_view password) {
    SecretBytes bytes;
    // Room enough: a character takes one byte in Windows-1250 and at least one in UTF-8.
    bytes.resize(password.size());
    const auto size = toWindows1250(password, bytes.data());
    if (!size) {
        return std::nullopt;
    }
    bytes.resize(*size);
    return passwordKey(bytes.view());
}

SecretBytes agePassphraseOf(std::string_view password) {
    if (isValidUtf8(password)) {
        return SecretBytes(password);
    }
    SecretBytes text;
    // The worst case is 3 bytes for one: the euro sign, 0x80, becomes E2 82 AC. The second resize
    // cuts the rest.
    text.resize(3 * password.size());
    text.resize(fromWindows1250(password, text.data()));
    return text;
}

Secret secretOf(std::string_view password) {
    return Secret{agePassphraseOf(password)};
}

std::optional<SecretBytes> kryKeyOf(const Secret& secret) {
    return keyFromPassword(secret.agePassphrase.view());
}
