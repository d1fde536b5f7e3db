// What the engines must produce, worked out with the byte-wise reference
// cipher and the plain text-mode rules, for the engine tests to compare.
#pragma once

#include "aes.h"
#include "byte_string.h"

#include <cstring>
#include <string>

inline const ByteString kKey = "\x2b\x7e\x15\x16\x28\xae\xd2\xa6\xab\xf7\x15\x88\x09\xcf\x4f\x3c";
inline const ByteString kZeroKey("\x00\x11\x00\x22\x00\x33\x00\x44\x00\x55\x00\x66\x00\x77\x00\x88",
                                 16);

inline std::string textModeRead(const std::string& file) {
    std::string text;
    for (size_t i = 0; i < file.size() && file[i] != '\x1A'; ++i) {
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) {
            text += file[i];
        }
    }
    return text;
}

inline std::string textModeWrite(const std::string& text) {
    std::string file;
    for (char c : text) {
        if (c == '\n') {
            file += '\r';
        }
        file += c;
    }
    return file;
}

// header + each block through Cipher(), the last one filled with spaces
inline std::string kryOf(const ByteString& key, std::string plaintext) {
    if (plaintext.size() % 16 != 0) {
        plaintext.append(16 - plaintext.size() % 16, ' ');
    }
    CAesCipher aes;
    aes.setKeySize();
    aes.KeyExpansion(key);
    std::string file = key.substr(0, 16);
    for (size_t at = 0; at < plaintext.size(); at += 16) {
        memcpy(aes.in, plaintext.data() + at, 16);
        aes.Cipher();
        file.append(reinterpret_cast<const char*>(aes.out), 16);
    }
    return file;
}
