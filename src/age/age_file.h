// Whole age files for a passphrase or for X25519 keys: writing one from a
// stream or a file, and reading one (binary or armored) back. No text-mode translation
// anywhere: the bytes that go in come out.
#pragma once

#include "age/keys.h"
#include "age/passphrase.h"
#include "age/payload.h"
#include "age/recipient.h"
#include "crypto/byte_string.h"
#include "crypto/secret_bytes.h"
#include "files/byte_io.h"
#include "files/file_failure.h"
#include "files/file_run.h"
#include "files/os_file.h"
#include "files/run_hooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace age {

enum AgeStatus : uint8_t {
    AgeOk = 0,
    AgeCannotOpen = 1,        // input not readable (or a read failed), output not writable
    AgeWrongPassphrase = 2,   // the passphrase does not open the file key
    AgeNotPassphrase = 3,     // the file was made for a key, not a passphrase
    AgeWriteFailed = 4,       // the output could not be written completely
    AgeDamaged = 5,           // malformed, too costly to open, or altered
    AgeNoMemory = 6,          // scrypt could not get its memory
    AgeTooCostly = 7,         // a work factor above what this build accepts
    AgeCancelled = 8,         // the run was asked to stop; nothing written
    AgeNoIdentityMatched = 9, // none of the identities opens the file key
    AgeNotForKeys = 10,       // identities given, and the file was made for a passphrase
    AgeHeaderTooLarge = 11,   // so many recipients that the header would pass kMaxHeaderSize
};

// How the file run reads these.
RunEnd runEndOf(AgeStatus status);

struct AgeOptions {
    int workFactor = kDefaultWorkFactor;
    bool armor = false;
};

// True when the bytes open an age file: the version line (LF or CR LF
// after it) or, after whitespace, the armor's BEGIN line; also when they
// only start like either ("age-encryption.org/v2", "-----BEGIN age"),
// which is a damaged age file, for its reader to refuse as such.
bool looksLikeAge(std::string_view firstBytes);

// looksLikeAge on an open input's first bytes, which its reads still give
// afterwards.
bool startsLikeAge(InputFile& input);

// The bytes of the header written for recipients; the writer refuses
// one past kMaxHeaderSize (AgeHeaderTooLarge), which no reader takes.
size_t headerSizeFor(const Recipients& recipients);

// name + ".age"
ByteString ageFileName(const ByteString& name);

class ArmorWriter;
class PayloadWriter;

// Encrypts what is written to it into out: header, then payload. The
// header (and scrypt's second of work) comes with the first bytes or with
// finish(), so a caller that may still refuse the input loses no time.
class AgeWriter : public ByteSink {
  public:
    // derivingKey, when given, is called before scrypt starts. The
    // passphrase is not copied: it must outlive the writer.
    AgeWriter(ByteSink& out, std::string_view passphrase, const AgeOptions& options,
              std::function<void()> derivingKey = {});
    // For the recipients (at least one), whose stanzas are made here; the
    // work factor is not used.
    AgeWriter(ByteSink& out, const Recipients& recipients, const AgeOptions& options);
    ~AgeWriter() override;

    // AgeOk, AgeNoMemory, AgeHeaderTooLarge or AgeWriteFailed.
    AgeStatus status() const { return status_; }
    bool writeAll(const uint8_t* data, size_t size) override;
    // For reading straight into the payload's batch: room() (empty once
    // anything failed) and then how much of it was filled.
    std::span<uint8_t> room();
    bool filled(size_t size);
    // Or the whole of a file from its start, read at offsets by the
    // payload's threads, sealed and finished: AgeOk, AgeCannotOpen (a read
    // failed), AgeNoMemory, AgeWriteFailed, or AgeCancelled once afterBatch
    // gave false.
    AgeStatus sealFile(const FileReads& reads, const std::function<bool()>& afterBatch);
    // Seals the last chunk and ends the armor; false if anything failed.
    bool finish();
    // The file key, once the header is out: for reading the output back
    // where no identity is at hand.
    const SecretBytes& fileKey() const { return fileKey_; }

  private:
    bool start();

    ByteSink& out_;
    std::string_view passphrase_; // the caller's: a passphrase is held once
    std::vector<Stanza> stanzas_; // the recipients', made with fileKey_
    AgeOptions options_;
    std::function<void()> derivingKey_;
    std::unique_ptr<ArmorWriter> armor_;
    std::unique_ptr<PayloadWriter> payload_;
    SecretBytes fileKey_;
    AgeStatus status_ = AgeOk;
};

// What a decryption tells as it goes: derivingKey before scrypt starts;
// goOn once scrypt is over and after each few MiB, false to stop the run
// (AgeCancelled).
struct DecryptWatch {
    std::function<void()> derivingKey;
    std::function<bool()> goOn;
    // When in is a regular file from its start: the file read at offsets,
    // by the payload's threads (a binary file's; an armored one is read
    // through in).
    const FileReads* reads = nullptr;
};

// Decrypts an age file from in into out; out is to be dropped unless the
// result is AgeOk.
AgeStatus decryptAge(ByteSource& in, std::string_view passphrase, ByteSink& out,
                     const DecryptWatch& watch = {}, int maxWorkFactor = kMaxWorkFactor);
// The same from an open input, told to hooks as input bytes read.
AgeStatus decryptAge(InputFile& input, std::string_view passphrase, ByteSink& out,
                     const RunHooks& hooks);
// Both with the identities that may open the file instead: AgeNoIdentityMatched
// when none does, AgeNotForKeys for a passphrase file.
AgeStatus decryptAge(ByteSource& in, const Identities& identities, ByteSink& out,
                     const DecryptWatch& watch = {});
AgeStatus decryptAge(InputFile& input, const Identities& identities, ByteSink& out,
                     const RunHooks& hooks);
// The same under the file key it was written with, whatever its stanzas:
// its header MAC and every chunk are checked as for any reader.
AgeStatus decryptAge(ByteSource& in, const SecretBytes& fileKey, ByteSink& out);

// An open input into out as an age file: AgeOk, AgeCannotOpen (a read
// failed), AgeNoMemory, AgeHeaderTooLarge, AgeWriteFailed or AgeCancelled.
// Whatever out took stays there.
AgeStatus encryptAge(std::string_view passphrase, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const RunHooks& hooks = {});
// The same for recipients (at least one).
AgeStatus encryptAge(const Recipients& recipients, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const RunHooks& hooks = {});

// fileName into ageFileName(fileName) (or outName), through a temporary file.
class CAgeEncrypt {
  public:
    CAgeEncrypt(std::string_view passphrase, ByteString fileName, const AgeOptions& options,
                RunHooks hooks = {});
    CAgeEncrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                const AgeOptions& options, RunHooks hooks = {});
    AgeStatus status = AgeOk;
    // Set beside AgeCannotOpen and AgeWriteFailed: which file, and why.
    FileFailure failure;
};

// An age file into its decryptedFileName (or outName, or the caller's
// sink, which is to be dropped unless status is AgeOk), through a
// temporary file.
class CAgeDecrypt {
  public:
    CAgeDecrypt(std::string_view passphrase, ByteString fileName, RunHooks hooks = {});
    CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                RunHooks hooks = {});
    CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteSink& sink,
                RunHooks hooks = {});
    AgeStatus status = AgeOk;
    // Set beside AgeCannotOpen and AgeWriteFailed: which file, and why.
    FileFailure failure;

  private:
    void run(std::string_view passphrase, const RunEnds& ends, const RunHooks& hooks);
};

} // namespace age

template <> struct RunStatuses<age::AgeStatus> {
    static constexpr age::AgeStatus kCannotOpen = age::AgeCannotOpen;
    static constexpr age::AgeStatus kWriteFailed = age::AgeWriteFailed;
    static constexpr age::AgeStatus kCancelled = age::AgeCancelled;
    static constexpr age::AgeStatus kLast =
        age::AgeHeaderTooLarge; // a new status comes after it, and here
    static RunEnd endOf(age::AgeStatus status) { return age::runEndOf(status); }
};
