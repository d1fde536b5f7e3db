// Where the password comes from (the terminal or the first line of a
// file) and what it becomes: the .kry key (Windows-1250 bytes, then MD5,
// so a Czech password opens files written on a Czech Windows) and the age
// passphrase (UTF-8, as the age tool takes it), so one typed password
// opens a .kry file and the age file it was moved into.
#pragma once

#include "crypto/byte_string.h"
#include "crypto/secret_bytes.h"
#include "job/secret.h"

#include <optional>
#include <string>
#include <string_view>

struct SecretResult {
    std::optional<Secret> secret; // set on success
    int exitCode = 0;             // the exit status when secret is empty
};

// The longest password taken, in bytes of its line (without the line end).
inline constexpr size_t kMaxPasswordBytes = 4096;
// The longest typed at the terminal: what the age tool can type back, as
// a terminal's line holds 4,095 bytes.
inline constexpr size_t kMaxTypedPasswordBytes = 4095;

// What the password is for: encryption asks twice on the terminal and
// refuses a mismatch; a run that writes a new encrypted file (encrypt,
// upgrade) refuses an empty password, which decryption still takes for
// old files.
enum class PasswordUse { Decrypt, Encrypt, Upgrade };

// passwordFile: empty for the terminal (/dev/tty, whatever standard input
// is), "-" for standard input, else a path. A password file's first line
// counts, a UTF-8 BOM before it dropped; a line longer than
// kMaxPasswordBytes is refused as soon as that is clear, and so is one
// that is neither UTF-8 nor Windows-1250. On the terminal a line is read
// key by key, so one past kMaxTypedPasswordBytes is refused rather than cut.
// prompt: what the terminal shows before the (first) password.
SecretResult obtainSecret(const std::string& passwordFile, PasswordUse use,
                          const std::string& prompt = "Heslo: ");
