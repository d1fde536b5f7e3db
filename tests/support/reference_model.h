// Plain byte-by-byte models of what the engine must produce, written
// independently of it so that tests and fuzz targets can compare whole
// outputs. Slow on purpose: every rule is one visible step.
#pragma once

#include "crypto/aes.h"
#include "crypto/byte_string.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace model {

constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';
constexpr char kEndOfText = '\x1A';
constexpr size_t kBlock = 16;

// Text-mode reading: the text ends at the first 0x1A; CR LF becomes LF.
inline ByteString textRead(const ByteString& file) {
    ByteString text;
    for (size_t i = 0; i < file.size() && file[i] != kEndOfText; ++i) {
        const bool pairedCr = file[i] == kCr && i + 1 < file.size() && file[i + 1] == kLf;
        if (!pairedCr) {
            text += file[i];
        }
    }
    return text;
}

// What the text-mode reader delivers: the text, or for a file with a zero
// byte in its text, the text before that zero, where the reader stops.
inline ByteString readerText(const ByteString& file) {
    return textRead(file.substr(0, file.find('\0')));
}

// Text-mode writing: every LF goes out as CR LF.
inline ByteString textWrite(const ByteString& text) {
    ByteString file;
    for (char c : text) {
        if (c == kLf) {
            file += kCr;
        }
        file += c;
    }
    return file;
}

// The last part-block filled with spaces; never a block of fill alone.
inline ByteString padToBlocks(ByteString plain) {
    while (plain.size() % kBlock != 0) {
        plain += ' ';
    }
    return plain;
}

// Each block up to its first zero byte.
inline ByteString cutBlocksAtZero(const ByteString& blocks) {
    ByteString kept;
    for (size_t at = 0; at + kBlock <= blocks.size(); at += kBlock) {
        for (size_t i = at; i < at + kBlock && blocks[i] != '\0'; ++i) {
            kept += blocks[i];
        }
    }
    return kept;
}

// What decrypting the encryption of an input file must give back.
inline ByteString roundTrip(const ByteString& inputFile) {
    return textWrite(cutBlocksAtZero(padToBlocks(textRead(inputFile))));
}

inline CAesCipher expandedCipher(const ByteString& key) {
    CAesCipher aes;
    aes.setKeySize();
    aes.KeyExpansion(key);
    return aes;
}

// The 16 key bytes as header, then each block of the filled plaintext
// enciphered on its own with the byte-wise Cipher.
inline ByteString kryOf(const ByteString& key, const ByteString& plaintext) {
    CAesCipher aes = expandedCipher(key);
    const ByteString plain = padToBlocks(plaintext);
    ByteString kry = key.substr(0, kBlock);
    for (size_t at = 0; at < plain.size(); at += kBlock) {
        memcpy(aes.in, plain.data() + at, kBlock);
        aes.Cipher();
        kry.append(reinterpret_cast<const char*>(aes.out), kBlock);
    }
    return kry;
}

// Whether decrypting gives back the text of inputFile: a zero byte in the
// text would cut its block short, and the file must hold nothing after
// its first 0x1A but more 0x1A (the padding of a DOS text).
inline bool kryCanHold(const ByteString& inputFile) {
    const size_t end = inputFile.find(kEndOfText);
    if (inputFile.substr(0, end).find('\0') != ByteString::npos) {
        return false;
    }
    return end == ByteString::npos ||
           inputFile.find_first_not_of(kEndOfText, end) == ByteString::npos;
}

// Expected EncryptStatus for an input file that can be read and written:
// 0, or 3 for a file .kry cannot hold, which gets no output.
inline uint8_t encryptStatus(const ByteString& inputFile) {
    return kryCanHold(inputFile) ? 0 : 3;
}

// The .kry file that encrypting inputFile must give when it is taken.
inline ByteString encryptFile(const ByteString& key, const ByteString& inputFile) {
    return kryOf(key, textRead(inputFile));
}

// The whole blocks after the header deciphered with the byte-wise InvCipher.
inline ByteString decipherBlocks(const ByteString& key, const ByteString& kry) {
    CAesCipher aes = expandedCipher(key);
    ByteString blocks;
    for (size_t at = kBlock; at + kBlock <= kry.size(); at += kBlock) {
        memcpy(aes.in, kry.data() + at, kBlock);
        aes.InvCipher();
        blocks.append(reinterpret_cast<const char*>(aes.out), kBlock);
    }
    return blocks;
}

// The decrypted output file for a .kry file whose header matches key.
inline ByteString decryptFile(const ByteString& key, const ByteString& kry) {
    return textWrite(cutBlocksAtZero(decipherBlocks(key, kry)));
}

// Expected DecryptStatus for a .kry file offered with key.
inline uint8_t decryptStatus(const ByteString& key, const ByteString& kry) {
    if (kry.size() < kBlock || kry.compare(0, kBlock, key) != 0) {
        return 2;
    }
    return (kry.size() - kBlock) % kBlock == 0 ? 0 : 3;
}

} // namespace model
