// Where the password comes from (the terminal or the first line of a
// file) and what it becomes: the .kry key (Windows-1250 bytes, then MD5,
// so a Czech password opens files written on a Czech Windows) and the age
// passphrase (UTF-8, as the age tool takes it), so one typed password
// opens a .kry file and the age file it was moved into.
#pragma once

#include "crypto/byte_string.h"
#include "crypto/secret_bytes.h"

#include <optional>
#include <string>
#include <string_view>

// The one copy of the password a run holds, in SecretBytes, which wipes
// what it gives up: the age passphrase (UTF-8). The .kry key is drawn
// from it only for a .kry file, by kryKeyOf, and dropped with that file.
struct Secret {
    SecretBytes agePassphrase;
};

// The .kry key of the secret's password: the same as keyFromPassword of
// the password as it was read, since the passphrase holds its characters.
// Empty when Windows-1250 lacks one of them.
std::optional<SecretBytes> kryKeyOf(const Secret& secret);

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

// The passphrase bytes for a password text: UTF-8 as it is; other text is
// Windows-1250, on every system, as for the key (a password file that
// holds a byte Windows-1250 lacks is refused before this).
SecretBytes agePassphraseOf(std::string_view password);

// The password digest of the Windows-1250 bytes of password; empty when a character of it
// has no place in that code page.
std::optional<SecretBytes> keyFromPassword(std::string_view password);
