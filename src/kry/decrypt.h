// CDecrypt turns a .kry file back into text inside its constructor and
// reports the outcome in status, and in failure which file failed and why.
// The output (see decryptedFileName) is written in text mode (LF -> CR
// LF), each block up to its first zero byte, through a temporary file that
// replaces the old output only when the run keeps its result (status 0 or
// 3).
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

enum DecryptStatus : uint8_t {
    DecryptOk = 0,
    DecryptCannotOpen =
        1, // input not readable (or a read failed), output not writable, or output == input
    DecryptWrongKey = 2,    // header differs from the key, or file shorter than 16 bytes
    DecryptIncomplete = 3,  // body is not a whole number of blocks; whole blocks are kept
    DecryptWriteFailed = 4, // the output could not be written completely
    DecryptCancelled = 5,   // the run was asked to stop; nothing written
};

// How the file run reads these.
RunEnd runEndOf(DecryptStatus status);

template <> struct RunStatuses<DecryptStatus> {
    static constexpr DecryptStatus kCannotOpen = DecryptCannotOpen;
    static constexpr DecryptStatus kWriteFailed = DecryptWriteFailed;
    static constexpr DecryptStatus kCancelled = DecryptCancelled;
    static constexpr DecryptStatus kLast =
        DecryptCancelled; // a new status comes after it, and here
    static RunEnd endOf(DecryptStatus status) { return runEndOf(status); }
};

class CDecrypt {
  public:
    // key: the 16-byte PasswordDigest; fileName: the .kry file.
    CDecrypt(ByteString key, ByteString fileName, RunHooks hooks = {});
    // The same into outName instead of decryptedFileName(fileName).
    CDecrypt(ByteString key, ByteString fileName, ByteString outName, RunHooks hooks = {});
    // The same into the caller's sink (memory), which is to be dropped
    // unless status is DecryptOk or DecryptIncomplete.
    CDecrypt(ByteString key, ByteString fileName, ByteSink& sink, RunHooks hooks = {});
    ~CDecrypt(); // wipes the key
    CDecrypt(const CDecrypt&) = delete;
    CDecrypt& operator=(const CDecrypt&) = delete;

    DecryptStatus status = DecryptOk;
    // Set beside DecryptCannotOpen and DecryptWriteFailed: the input, the
    // output, or an output that would be the input, and the system's code.
    FileFailure failure;

  private:
    ByteString fileName;
    ByteString key;

    void run(const RunEnds& ends, const RunHooks& hooks);
};

class InputFile;

// The deciphering of an open .kry input into sink, in the same text mode
// and with the same statuses as CDecrypt (DecryptWriteFailed when the sink
// refuses). For moving a file into another format without the text ever
// touching the disk. DecryptCancelled when hooks ask it to stop between
// pieces. The sink is written on a second thread while the next piece is
// deciphered, unless shape says otherwise; the bytes are the same.
DecryptStatus decryptKry(std::string_view key, InputFile& input, ByteSink& sink,
                         const RunHooks& hooks = {}, PieceShape shape = {});
