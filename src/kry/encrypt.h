// CEncrypt enciphers one file into name + ".kry" (or a name it is given)
// inside its constructor and reports the outcome in status, and in failure
// which file failed and why. The plaintext is read in text mode (CR LF ->
// LF, 0x1A ends the text); a file whose text decryption could not give
// back is refused. The output goes to a temporary file beside it that
// replaces the old output only after a complete run.
#pragma once

#include "crypto/aes.h"
#include "crypto/byte_string.h"
#include "files/byte_io.h"
#include "files/file_failure.h"
#include "files/file_run.h"
#include "files/run_hooks.h"
#include "kry/pieces.h"

#include <cstdint>
#include <string_view>

enum EncryptStatus : uint8_t {
    EncryptOk = 0,
    EncryptCannotOpen =
        1, // input not readable (or a read failed), output not writable, or output == input
    EncryptWriteFailed = 2, // the output could not be written completely
    EncryptNotText =
        3, // a zero byte in the text, or other bytes than 0x1A after it; nothing written
    EncryptCancelled = 4, // the run was asked to stop; nothing written
};

// How the file run reads these.
RunEnd runEndOf(EncryptStatus status);

template <> struct RunStatuses<EncryptStatus> {
    static constexpr EncryptStatus kCannotOpen = EncryptCannotOpen;
    static constexpr EncryptStatus kWriteFailed = EncryptWriteFailed;
    static constexpr EncryptStatus kCancelled = EncryptCancelled;
    static constexpr EncryptStatus kLast =
        EncryptCancelled; // a new status comes after it, and here
    static RunEnd endOf(EncryptStatus status) { return runEndOf(status); }
};

class CEncrypt {
  public:
    // key: the 16-byte PasswordDigest; fileName: the file to encrypt.
    CEncrypt(ByteString key, ByteString fileName, RunHooks hooks = {});
    // The same into outName instead of encryptedFileName(fileName).
    CEncrypt(ByteString key, ByteString fileName, ByteString outName, RunHooks hooks = {});
    ~CEncrypt(); // wipes the key
    CEncrypt(const CEncrypt&) = delete;
    CEncrypt& operator=(const CEncrypt&) = delete;

    EncryptStatus status = EncryptOk;
    // Set beside EncryptCannotOpen and EncryptWriteFailed: the input, the
    // output, or an output that would be the input, and the system's code.
    FileFailure failure;

  private:
    ByteString key;
    ByteString fileName;
    ByteString outName;

    void run(const RunHooks& hooks);
};

class InputFile;

// The enciphering of an open input into sink: the header, then the text
// in text mode, with the same statuses as CEncrypt (EncryptCannotOpen for
// a failed read or a key that is no digest, EncryptWriteFailed when the
// sink refuses). A sink that cannot take back what it was given (standard
// output) keeps what came before a refusal. EncryptCancelled when hooks
// ask it to stop between pieces. The sink is written on a second thread
// while the next piece is enciphered, unless shape says otherwise; the
// bytes are the same.
EncryptStatus encryptKry(std::string_view key, InputFile& input, ByteSink& sink,
                         const RunHooks& hooks = {}, PieceShape shape = {});
