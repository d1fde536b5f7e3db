// The .kry key: the MD5 digest of the password's bytes, taken once, with
// no salt and no conversion here; it is also the header of every file
// written with it. The windows and zuno-cli both get their key from here,
// so one password opens a file whichever of them wrote it.
#pragma once

#include "crypto/byte_string.h"
#include "crypto/secret_bytes.h"

#include <string_view>

// The 16 raw digest bytes of password (zero bytes count like any other).
ByteString passwordDigest(const ByteString& password);
// The same digest as a secret, for a key that must not outlive its use.
SecretBytes passwordKey(std::string_view password);
