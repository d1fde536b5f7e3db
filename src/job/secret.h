// What a typed password becomes, the same for the window and zuno-cli: the
// age passphrase (UTF-8, as the age tool takes it) held once, and the .kry
// key (Windows-1250 bytes, then MD5, so a Czech password opens files
// written on a Czech Windows) drawn from it only when a .kry is met.
#pragma once

#include "crypto/secret_bytes.h"

#include <optional>
#include <string_view>

// The one copy of the password a run holds, in SecretBytes, which wipes
// what it gives up.
struct Secret {
    SecretBytes agePassphrase;
};

// The passphrase bytes for a password text: UTF-8 as it is; other text is
// Windows-1250, on every system, as for the key.
SecretBytes agePassphraseOf(std::string_view password);

// The secret of a typed password.
Secret secretOf(std::string_view password);

// The password digest of the Windows-1250 bytes of password; empty when a
// character of it has no place in that code page.
std::optional<SecretBytes> keyFromPassword(std::string_view password);

// The .kry key of the secret's password: the same as keyFromPassword of
// the password as it was typed, since the passphrase holds its characters.
std::optional<SecretBytes> kryKeyOf(const Secret& secret);
