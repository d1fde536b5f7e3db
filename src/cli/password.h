// Where the password comes from (the terminal or the first line of a
// file) and how it becomes the 16-byte key: Windows-1250 bytes, then MD5,
// so a Czech password opens files written on a Czech Windows.
#pragma once

#include "byte_string.h"

#include <optional>
#include <string>

struct KeyResult {
    std::optional<ByteString> key; // set on success
    int exitCode = 0;              // the exit status when key is empty
};

// passwordFile: empty for the terminal, "-" for standard input, else a
// path. confirm: ask twice on the terminal and refuse a mismatch.
KeyResult obtainKey(const std::string& passwordFile, bool confirm);

// The first line of the text, without its LF or CR LF.
std::string firstLine(const std::string& text);

// md5 of the Windows-1250 bytes of password; empty when a character of it
// has no place in that code page.
std::optional<ByteString> keyFromPassword(const std::string& password);
