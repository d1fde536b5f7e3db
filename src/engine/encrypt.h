// CEncrypt enciphers one file into name + ".kry" inside its constructor
// and reports the outcome in status alone. The plaintext is read in text
// mode (CR LF -> LF, 0x1A ends the text); a file whose text decryption
// could not give back is refused. The output goes to a temporary file
// beside it that replaces the old output only after a complete run.
#pragma once

#include "aes.h"
#include "byte_string.h"
#include "engine_progress.h"

#include <cstdint>

enum EncryptStatus : uint8_t {
    EncryptOk = 0,
    EncryptCannotOpen =
        1, // input not readable (or a read failed), output not writable, or output == input
    EncryptWriteFailed = 2, // the output could not be written completely
    EncryptNotText =
        3, // a zero byte in the text, or other bytes than 0x1A after it; nothing written
};

class CEncrypt {
  public:
    using Progress = EngineProgress;

    // key: the 16-byte PasswordDigest; fileName: the file to encrypt.
    CEncrypt(ByteString key, ByteString fileName, Progress progress = {});
    CEncrypt(const CEncrypt&) = delete;
    CEncrypt& operator=(const CEncrypt&) = delete;

    uint8_t status = EncryptOk;

  private:
    ByteString key;
    ByteString fileName;
    CAesCipher cipher;

    void run(const Progress& progress);
};
