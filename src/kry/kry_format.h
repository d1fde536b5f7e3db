// The .kry layout and the output-name rules. A .kry file is the 16-byte
// key digest as header, then each 16-byte plaintext block enciphered on
// its own; the last block is filled with spaces. Files written by any copy
// of the program must stay readable by every other, so none of it changes.
#pragma once

#include "crypto/byte_string.h"

#include <cstddef>

namespace kry {
inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kBlockSize = 16;
inline constexpr unsigned char kFill = ' ';
} // namespace kry

// name + ".kry"
ByteString encryptedFileName(const ByteString& name);

// name up to its last '.' + ".dec"; name + ".enk.dec" when it has no '.'
// or ends in one. Path separators are ordinary bytes here.
ByteString decryptedFileName(const ByteString& name);
