// Whole age files for a passphrase: writing one from a stream or a file,
// and reading one (binary or armored) back. No text-mode translation
// anywhere: the bytes that go in come out.
#pragma once

#include "age/passphrase.h"
#include "crypto/byte_string.h"
#include "engine/byte_io.h"
#include "engine/engine_progress.h"
#include "engine/file_failure.h"
#include "engine/os_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace age {

enum AgeStatus : uint8_t {
    AgeOk = 0,
    AgeCannotOpen = 1,      // input not readable (or a read failed), output not writable
    AgeWrongPassphrase = 2, // the passphrase does not open the file key
    AgeNotPassphrase = 3,   // the file was made for a key, not a passphrase
    AgeWriteFailed = 4,     // the output could not be written completely
    AgeDamaged = 5,         // malformed, too costly to open, or altered
    AgeNoMemory = 6,        // scrypt could not get its memory
    AgeTooCostly = 7,       // a work factor above what this build accepts
};

struct AgeOptions {
    int workFactor = kDefaultWorkFactor;
    bool armor = false;
};

// True when the bytes open an age file: the version line (LF or CR LF
// after it) or, after whitespace, the armor's BEGIN line.
bool looksLikeAge(std::string_view firstBytes);
// Reads the start of the named file for looksLikeAge; false when it
// cannot be read or is not a regular file.
bool isAgeFile(const ByteString& fileName);

// looksLikeAge on an open input's first bytes, which its reads still give
// afterwards: for standard input and pipes.
bool startsLikeAge(InputFile& input);

// name + ".age"
ByteString ageFileName(const ByteString& name);

class ArmorWriter;
class PayloadWriter;

// Encrypts what is written to it into out: header, then payload. The
// header (and scrypt's second of work) comes with the first bytes or with
// finish(), so a caller that may still refuse the input loses no time.
class AgeWriter : public ByteSink {
  public:
    AgeWriter(ByteSink& out, std::string_view passphrase, const AgeOptions& options);
    ~AgeWriter() override;

    // AgeOk, AgeNoMemory or AgeWriteFailed.
    AgeStatus status() const { return status_; }
    bool writeAll(const uint8_t* data, size_t size) override;
    // For reading straight into the payload's batch: room() (empty once
    // anything failed) and then how much of it was filled.
    std::span<uint8_t> room();
    bool filled(size_t size);
    // Seals the last chunk and ends the armor; false if anything failed.
    bool finish();

  private:
    bool start();

    ByteSink& out_;
    std::string passphrase_;
    AgeOptions options_;
    std::unique_ptr<ArmorWriter> armor_;
    std::unique_ptr<PayloadWriter> payload_;
    AgeStatus status_ = AgeOk;
};

// Decrypts an age file from in into out; out is to be dropped unless the
// result is AgeOk. afterBatch: after each few MiB (for progress).
AgeStatus decryptAge(ByteSource& in, std::string_view passphrase, ByteSink& out,
                     const std::function<void()>& afterBatch = {},
                     int maxWorkFactor = kMaxWorkFactor);

// An open input into out as an age file: AgeOk, AgeCannotOpen (a read
// failed), AgeNoMemory or AgeWriteFailed. Whatever out took stays there.
AgeStatus encryptAge(std::string_view passphrase, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const EngineProgress& progress = {});

// fileName into ageFileName(fileName) (or outName), through a temporary file.
class CAgeEncrypt {
  public:
    CAgeEncrypt(std::string_view passphrase, ByteString fileName, const AgeOptions& options,
                EngineProgress progress = {});
    CAgeEncrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                const AgeOptions& options, EngineProgress progress = {});
    uint8_t status = AgeOk;
    // Set beside AgeCannotOpen and AgeWriteFailed: which file, and why.
    FileFailure failure;
};

// An age file into its decryptedFileName (or outName), through a temporary
// file.
class CAgeDecrypt {
  public:
    CAgeDecrypt(std::string_view passphrase, ByteString fileName, EngineProgress progress = {});
    CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                EngineProgress progress = {});
    uint8_t status = AgeOk;
    // Set beside AgeCannotOpen and AgeWriteFailed: which file, and why.
    FileFailure failure;
};

} // namespace age
