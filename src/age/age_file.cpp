/*
 * Writes and reads age files for a passphrase, recipients or identities, and judges whether bytes
 * are meant as age. To decrypt, each overload turns its secret into a FindKey, decryptFile takes
 * off an armor if there is one, and decryptBinary goes from header to file key to header MAC to
 * payload. To encrypt, encryptInto drives an AgeWriter, which puts out the header at its first use
 * and needs either finish() or one sealFile() to complete the output. Large regular files are read
 * at offsets, others in order. CAgeEncrypt and CAgeDecrypt do the whole job in their constructors
 * and leave the result in status.
 */
#include "age/age_file.h"

#include "age/armor.h"
#include "age/base64.h"
#include "age/header.h"
#include "age/payload.h"
#include "files/os_file.h"
#include "files/run_ticker.h"
#include "kry/kry_format.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace age {

namespace {

// From two batches on, a file's payload is read at offsets.
constexpr uint64_t kReadAtOffsetsFrom = uint64_t{8} << 20;
// Enough to see past the whitespace that may come before an armor.
constexpr size_t kSniffSize = 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads up to size bytes; false when a read fails.
bool readAhead(ByteSource& in, size_t size, std::string& ahead) {
    ahead.resize(size);
    const ptrdiff_t got = readFull(in, reinterpret_cast<uint8_t*>(ahead.data()), size);
    // A failed read gives a negative count, which would become a huge size_t, so it is clamped to
    // 0. A short input is no failure: ahead just shrinks to what was there.
    ahead.resize(size_t(std::max<ptrdiff_t>(got, 0)));
    return got >= 0;
}

std::string_view afterSpace(std::string_view bytes) {
    // For bytes that are all whitespace the position equals the size, which substr accepts, giving
    // an empty view.
    return bytes.substr(
        size_t(std::find_if_not(bytes.begin(), bytes.end(), isSpace) - bytes.begin()));
}

bool looksArmored(std::string_view bytes) {
    // Exact and case-sensitive, as this decides whether decryptFile decodes an armor; the looser
    // tests below serve only looksLikeAge.
    return afterSpace(bytes).starts_with(kArmorBegin);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// So much of the version line ("age-encryption") or of the armor's BEGIN
// line ("-----BEGIN AGE", in any case) says that the file is meant as age;
// a .kry file opens with a digest, which such text is not.
constexpr size_t kIntroLikeness = 14;

// Only the length of bytes is checked, so intro must itself hold at least kIntroLikeness
// characters. With 14 of them, "-----Begin Age" matches the armor's BEGIN line, while a 13-byte
// input never matches.
bool startsLike(std::string_view bytes, std::string_view intro) {
    if (bytes.size() < kIntroLikeness) {
        return false;
    }
    for (size_t i = 0; i < kIntroLikeness; ++i) {
        if (lower(bytes[i]) != lower(intro[i])) {
            return false;
        }
    }
    return true;
}

// The first line with its spaces and tabs left out: "----- BEGIN AGE
// ENCRYPTED FILE -----" reads as the armor's BEGIN line.
std::string firstLineUnspaced(std::string_view text) {
    std::string line;
    // Without a newline find gives npos and the whole text counts as the first line. A CR before
    // the newline stays in, which does not matter to a caller that compares only the start.
    for (const char c : text.substr(0, text.find('\n'))) {
        if (c != ' ' && c != '\t') {
            line += c;
        }
    }
    return line;
}

bool startsLikeAnIntro(std::string_view bytes) {
    const std::string_view text = afterSpace(bytes);
    // The version line is compared in its exact case, the armor's line in any case. Only the first
    // 14 characters count, so a version line that goes on differently after "age-encryption" is
    // still taken as age.
    if (text.starts_with(kVersionLine.substr(0, kIntroLikeness)) || startsLike(text, kArmorBegin) ||
        firstLineUnspaced(text).starts_with("-----BEGINAGE")) {
        return true;
    }
    // Text before the armor's BEGIN line. A .kry file opens with a digest,
    // in which the line is not found by chance.
    return bytes.find(kArmorBegin) != std::string_view::npos;
}

// Finds the file key among a header's stanzas.
using FindKey = std::function<Unwrap(const std::vector<Stanza>&, uint8_t*)>;

// text receives the header and rest the bytes that were read past it, which belong to the payload.
// A failed read ends in AgeCannotOpen, while a header that was read but makes no sense ends in
// AgeDamaged.
AgeStatus decryptBinary(ByteSource& in, const FindKey& findKey, ByteSink& out,
                        const DecryptWatch& watch) {
    std::string text;
    std::string rest;
    switch (readHeader(in, text, rest)) {
    case HeaderRead::ReadFailed:
        return AgeCannotOpen;
    case HeaderRead::Malformed:
        return AgeDamaged;
    case HeaderRead::Ok:
        break;
    }
    const auto header = parseHeader(text);
    if (!header) {
        return AgeDamaged;
    }
    // Told only once the header has parsed, just before findKey. Both hooks of the watch may be
    // empty, as they are when decrypting with a known file key.
    if (watch.derivingKey) {
        watch.derivingKey();
    }
    uint8_t fileKey[kFileKeySize];
    const Unwrap unwrapped = findKey(header->stanzas, fileKey);
    // scrypt cannot be stopped; a cancel during it counts once it is over.
    if (watch.goOn && !watch.goOn()) {
        // Only Ok means that fileKey holds a key to wipe. The cancel outranks every result of
        // findKey, a wrong passphrase too.
        if (unwrapped == Unwrap::Ok) {
            wipe(fileKey, sizeof fileKey);
        }
        return AgeCancelled;
    }
    // There is no default, so a compiler that warns of unhandled enumerators points out a new
    // Unwrap value, which would otherwise go on below without a file key.
    switch (unwrapped) {
    case Unwrap::Malformed:
        return AgeDamaged;
    case Unwrap::TooCostly:
        return AgeTooCostly;
    case Unwrap::NotPassphrase:
        return AgeNotPassphrase;
    case Unwrap::WrongPassphrase:
        return AgeWrongPassphrase;
    case Unwrap::NoMemory:
        return AgeNoMemory;
    case Unwrap::NotForKeys:
        return AgeNotForKeys;
    case Unwrap::NoMatch:
        return AgeNoIdentityMatched;
    case Unwrap::Ok:
        break;
    }
    uint8_t mac[kMacSize];
    headerMac(fileKey, header->macInput, mac);
    // Starting as Damaged makes a MAC mismatch end in AgeDamaged without a call to openPayload, so
    // no plaintext reaches out under a header that was altered.
    PayloadStatus payload = PayloadStatus::Damaged;
    if (memcmp(mac, header->mac.data(), kMacSize) == 0) {
        // rest goes first, as those bytes are already gone from in. text.size() is the header's
        // length, and so the place in the file where the payload starts, which reads at offsets
        // need.
        payload =
            openPayload(fileKey, std::move(rest), in, out, watch.goOn, text.size(), watch.reads);
    }
    // Wiped whether or not the MAC matched, before any of the returns below.
    wipe(fileKey, sizeof fileKey);
    switch (payload) {
    case PayloadStatus::Ok:
        return AgeOk;
    case PayloadStatus::ReadFailed:
        return AgeCannotOpen;
    case PayloadStatus::WriteFailed:
        return AgeWriteFailed;
    case PayloadStatus::Stopped:
        return AgeCancelled;
    case PayloadStatus::Damaged:
        break;
    }
    return AgeDamaged;
}

} // namespace

bool looksLikeAge(std::string_view bytes) {
    // The version line is taken without its last character, the line end, so that LF and CR LF
    // both pass. A true result is no proof of a sound file: mistyped and damaged intros count as
    // well, and only decrypting tells.
    const std::string_view version = kVersionLine.substr(0, kVersionLine.size() - 1);
    if (bytes.starts_with(version)) {
        const std::string_view after = bytes.substr(version.size());
        if (after.starts_with("\n") || after.starts_with("\r\n")) {
            return true;
        }
    }
    return looksArmored(bytes) || startsLikeAnIntro(bytes);
}

bool startsLikeAge(InputFile& input) {
    return looksLikeAge(input.lookAhead(kSniffSize));
}

size_t headerSizeFor(const Recipients& recipients) {
    // Adds up the version line, the MAC line and every stanza without wrapping anything. The limit
    // check in the constructor relies on wrappedSize() agreeing with what wrap() yields once
    // formatted.
    size_t size = kVersionLine.size() + 3 + kMacLineTail;
    for (const auto& recipient : recipients) {
        size += recipient->wrappedSize();
    }
    return size;
}

ByteString ageFileName(const ByteString& name) {
    return name + ".age";
}

// No key is drawn and no scrypt runs here; both wait for start(), which knows the passphrase form
// by its empty stanzas_.
AgeWriter::AgeWriter(ByteSink& out, std::string_view passphrase, const AgeOptions& options,
                     std::function<void()> derivingKey)
    : out_(out), passphrase_(passphrase), options_(options), derivingKey_(std::move(derivingKey)) {}

AgeWriter::AgeWriter(ByteSink& out, const Recipients& recipients, const AgeOptions& options)
    : out_(out), options_(options) {
    // Counted before any work or output, as no reader would take it.
    if (headerSizeFor(recipients) > kMaxHeaderSize) {
        // With this status start() refuses, so not even a header is written to out.
        status_ = AgeHeaderTooLarge;
        return;
    }
    uint8_t fileKey[kFileKeySize];
    randomBytes(fileKey, sizeof fileKey);
    for (const auto& recipient : recipients) {
        stanzas_.push_back(recipient->wrap(fileKey));
    }
    // start() needs the same key again for the MAC and the payload, as the stanzas already wrap
    // it.
    fileKey_ = SecretBytes(fileKey, sizeof fileKey);
    wipe(fileKey, sizeof fileKey);
}

// Defined here, where ArmorWriter and PayloadWriter are complete types that the unique_ptrs can
// delete.
AgeWriter::~AgeWriter() = default;

bool AgeWriter::start() {
    // payload_ doubles as the mark that the header was dealt with, so every writing method can
    // call start() first. Once status_ is an error it stays one, and nothing is tried again.
    if (payload_ || status_ != AgeOk) {
        return status_ == AgeOk;
    }
    ByteSink* sink = &out_;
    if (options_.armor) {
        // Kept as a member because payload_ goes on writing through it after start() has returned.
        armor_ = std::make_unique<ArmorWriter>(out_);
        sink = armor_.get();
    }
    uint8_t fileKey[kFileKeySize];
    std::vector<Stanza> stanzas = stanzas_;
    if (stanzas.empty()) {
        randomBytes(fileKey, sizeof fileKey);
        if (derivingKey_) {
            derivingKey_();
        }
        if (!wrapFileKey(passphrase_, options_.workFactor, fileKey, stanzas.emplace_back())) {
            wipe(fileKey, sizeof fileKey);
            // payload_ is still null here, and it is the status that keeps a later call from
            // drawing a new key and running scrypt again.
            status_ = AgeNoMemory;
            return false;
        }
    } else {
        memcpy(fileKey, fileKey_.bytes(), sizeof fileKey);
    }
    std::string header = formatHeader(stanzas);
    uint8_t mac[kMacSize];
    // The MAC covers the header just as formatHeader leaves it, so it is computed before the
    // space, the base64 and the newline complete the last line.
    headerMac(fileKey, header, mac);
    header.append(" ")
        .append(base64Encode(std::string_view(reinterpret_cast<char*>(mac), kMacSize), false))
        .append("\n");
    if (!sink->writeAll(reinterpret_cast<const uint8_t*>(header.data()), header.size())) {
        // No early return: the key below must still be wiped, and the status already makes this
        // call and later ones return false.
        status_ = AgeWriteFailed;
    }
    payload_ = std::make_unique<PayloadWriter>(*sink, fileKey);
    fileKey_ = SecretBytes(fileKey, sizeof fileKey);
    wipe(fileKey, sizeof fileKey);
    return status_ == AgeOk;
}

bool AgeWriter::writeAll(const uint8_t* data, size_t size) {
    if (start() && !payload_->writeAll(data, size)) {
        status_ = AgeWriteFailed;
    }
    return status_ == AgeOk;
}

std::span<uint8_t> AgeWriter::room() {
    // The first call writes the header, and in the passphrase form runs scrypt, before any room is
    // given. An empty span means failure, with the reason in status_.
    if (!start()) {
        return {};
    }
    const std::span<uint8_t> room = payload_->room();
    if (room.empty()) {
        status_ = AgeWriteFailed;
    }
    return room;
}

bool AgeWriter::filled(size_t size) {
    // Uses payload_ without calling start(), so a successful room() must come first, and size must
    // not exceed the room it gave.
    if (!payload_->filled(size)) {
        status_ = AgeWriteFailed;
    }
    return status_ == AgeOk;
}

// Seals the whole input and completes the armor too, so no finish() follows. A failed read or a
// stop is returned but not stored in status_, which records only the writer's own failures.
AgeStatus AgeWriter::sealFile(const FileReads& reads, const std::function<bool()>& afterBatch) {
    if (!start()) {
        return status_;
    }
    switch (payload_->sealFile(reads, afterBatch)) {
    case PayloadStatus::Ok:
        if (armor_ && !armor_->finish()) {
            status_ = AgeWriteFailed;
        }
        return status_;
    case PayloadStatus::ReadFailed:
        return AgeCannotOpen;
    case PayloadStatus::Stopped:
        return AgeCancelled;
    case PayloadStatus::WriteFailed:
    case PayloadStatus::Damaged:
        break;
    }
    status_ = AgeWriteFailed;
    return status_;
}

bool AgeWriter::finish() {
    // start() comes first so that an empty input still gets its header. The payload must finish
    // before the armor, as its last bytes still pass through the armor.
    if (start() && (!payload_->finish() || (armor_ && !armor_->finish()))) {
        status_ = AgeWriteFailed;
    }
    return status_ == AgeOk;
}

namespace {

AgeStatus decryptFile(ByteSource& in, const FindKey& findKey, ByteSink& out,
                      const DecryptWatch& watch) {
    std::string ahead;
    if (!readAhead(in, kSniffSize, ahead)) {
        return AgeCannotOpen;
    }
    // Decided before ahead is moved away. The sniffed bytes are already taken from in, so replay
    // gives them out again ahead of the rest.
    const bool armored = looksArmored(ahead);
    PrefixedSource replay(std::move(ahead), in);
    if (!armored) {
        return decryptBinary(replay, findKey, out, watch);
    }
    ArmorReader armor(replay);
    DecryptWatch throughArmor = watch;
    // Offsets in the file count armored text, not payload bytes, so an armored payload is read in
    // order whatever its size.
    throughArmor.reads = nullptr;
    const AgeStatus status = decryptBinary(armor, findKey, out, throughArmor);
    // The armor tells a broken line from a failing disk.
    if (armor.malformed() && (status == AgeCannotOpen || status == AgeOk)) {
        // A broken line reaches decryptBinary as a failed read, or may come to light although the
        // payload opened well. Other results, such as AgeCancelled, stand.
        return AgeDamaged;
    }
    return status;
}

// A regular file large enough that its payload's threads read their own
// chunks; a small one (and a pipe) is read in order.
bool readAtOffsets(const InputFile& input) {
    // A file of exactly 8 MiB (8388608 bytes) is read at offsets, one a byte shorter in order.
    return input.positional() && input.size() >= kReadAtOffsetsFrom;
}

FileReads readsOf(InputFile& input) {
    // Both callbacks hold input by reference, so it must outlive them; the payload's threads may
    // call the first one at the same time.
    return {[&input](uint64_t offset, uint8_t* buffer, size_t size) {
                return input.readAt(offset, buffer, size);
            },
            [&input](uint64_t size) { input.countRead(size); }};
}

// An open input through decrypt, told to hooks.
template <typename Decrypt>
AgeStatus decryptTold(InputFile& input, const RunHooks& hooks, Decrypt decrypt) {
    RunTicker ticker(hooks, input);
    // Lives until decrypt has returned, as the watch only points to it. A null pointer there means
    // reading in order.
    const FileReads reads = readsOf(input);
    const AgeStatus status =
        decrypt(DecryptWatch{[&] { ticker.derivingKey(); }, [&] { return ticker.tick(); },
                             readAtOffsets(input) ? &reads : nullptr});
    ticker.finish();
    return status;
}

} // namespace

AgeStatus decryptAge(ByteSource& in, std::string_view passphrase, ByteSink& out,
                     const DecryptWatch& watch, int maxWorkFactor) {
    const FindKey findKey = [&](const std::vector<Stanza>& stanzas, uint8_t* fileKey) {
        return unwrapFileKey(passphrase, stanzas, fileKey, maxWorkFactor);
    };
    return decryptFile(in, findKey, out, watch);
}

AgeStatus decryptAge(ByteSource& in, const Identities& identities, ByteSink& out,
                     const DecryptWatch& watch) {
    const FindKey findKey = [&](const std::vector<Stanza>& stanzas, uint8_t* fileKey) {
        return unwrapFileKey(identities, stanzas, fileKey);
    };
    return decryptFile(in, findKey, out, watch);
}

AgeStatus decryptAge(ByteSource& in, const SecretBytes& fileKey, ByteSink& out) {
    const FindKey findKey = [&](const std::vector<Stanza>&, uint8_t* found) {
        // The stanzas are ignored, as the key is already known. A wrong size becomes
        // AgeNoIdentityMatched and keeps the copy within bounds; a wrong key of the right size
        // fails the header's MAC and gives AgeDamaged.
        if (fileKey.size() != kFileKeySize) {
            return Unwrap::NoMatch;
        }
        memcpy(found, fileKey.bytes(), kFileKeySize);
        return Unwrap::Ok;
    };
    return decryptFile(in, findKey, out, {});
}

AgeStatus decryptAge(InputFile& input, std::string_view passphrase, ByteSink& out,
                     const RunHooks& hooks) {
    return decryptTold(input, hooks, [&](const DecryptWatch& watch) {
        // The cast names the ByteSource overload, the one that takes a DecryptWatch, instead of
        // this one.
        return decryptAge(static_cast<ByteSource&>(input), passphrase, out, watch);
    });
}

AgeStatus decryptAge(InputFile& input, const Identities& identities, ByteSink& out,
                     const RunHooks& hooks) {
    return decryptTold(input, hooks, [&](const DecryptWatch& watch) {
        return decryptAge(static_cast<ByteSource&>(input), identities, out, watch);
    });
}

namespace {

// An open input into writer, told to hooks.
AgeStatus encryptInto(AgeWriter& writer, InputFile& input, RunTicker& ticker) {
    // A run cancelled beforehand skips both ways of reading and returns AgeCancelled below, before
    // the writer has put out anything.
    if (readAtOffsets(input) && !ticker.cancelled()) {
        const AgeStatus status = writer.sealFile(readsOf(input), [&] { return ticker.tick(); });
        ticker.finish();
        input.close();
        // A failed read outranks the writer's status, since the output then lacks part of the
        // input.
        return input.readFailed() ? AgeCannotOpen : status;
    }
    bool cancelled = ticker.cancelled();
    while (!cancelled) {
        // Read straight into the batch, which is sealed while the next is read.
        const std::span<uint8_t> room = writer.room();
        const ptrdiff_t got = room.empty() ? 0 : input.readSome(room.data(), room.size());
        // Zero or less is the end of the input or a failed read, which readFailed() tells apart
        // below; a failed writer gives no room and ends the loop the same way. The break skips
        // tick(), so a later cancel shows only in the check after finish().
        if (got <= 0 || !writer.filled(size_t(got))) {
            break;
        }
        cancelled = !ticker.tick();
    }
    ticker.finish();
    input.close();
    if (cancelled) {
        return AgeCancelled;
    }
    if (input.readFailed()) {
        return AgeCannotOpen;
    }
    // Reached only when the input was read to its end without a cancel or a failed read, as
    // finishing would make a cut-off input look complete. If the writer had failed, finish()
    // returns false and its status gives the reason.
    const bool finished = writer.finish();
    // scrypt may have run only now, for an empty input; a cancel during it
    // counts once it is over.
    if (ticker.cancelled()) {
        return AgeCancelled;
    }
    return finished ? AgeOk : writer.status();
}

} // namespace

AgeStatus encryptAge(std::string_view passphrase, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const RunHooks& hooks) {
    // Declared before the writer, whose callback refers to it.
    RunTicker ticker(hooks, input);
    AgeWriter writer(out, passphrase, options, [&] { ticker.derivingKey(); });
    return encryptInto(writer, input, ticker);
}

AgeStatus encryptAge(const Recipients& recipients, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const RunHooks& hooks) {
    RunTicker ticker(hooks, input);
    AgeWriter writer(out, recipients, options);
    return encryptInto(writer, input, ticker);
}

RunEnd runEndOf(AgeStatus status) {
    // Only AgeOk keeps the output. A cancel drops it just as damage or a wrong passphrase does,
    // and the return after the switch covers values outside the enumerators.
    switch (status) {
    case AgeOk:
        return RunEnd::Keep;
    case AgeCannotOpen:
        return RunEnd::InputFailed;
    case AgeWriteFailed:
        return RunEnd::OutputFailed;
    case AgeWrongPassphrase:
    case AgeNotPassphrase:
    case AgeDamaged:
    case AgeNoMemory:
    case AgeTooCostly:
    case AgeCancelled:
    case AgeNoIdentityMatched:
    case AgeNotForKeys:
    case AgeHeaderTooLarge:
        return RunEnd::Drop;
    }
    return RunEnd::Drop;
}

CAgeEncrypt::CAgeEncrypt(std::string_view passphrase, ByteString fileName,
                         const AgeOptions& options, RunHooks hooks)
    : CAgeEncrypt(passphrase, fileName, ageFileName(fileName), options, std::move(hooks)) {}

CAgeEncrypt::CAgeEncrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                         const AgeOptions& options, RunHooks hooks) {
    // The names and the lambda go to runEngine, which supplies the open input and the sink;
    // failure is handed over beside the status.
    status = runEngine<AgeStatus>(RunEnds{std::move(fileName), false, std::move(outName)}, hooks,
                                  failure, [&](InputFile& input, ByteSink& sink) {
                                      return encryptAge(passphrase, input, sink, options, hooks);
                                  });
}

CAgeDecrypt::CAgeDecrypt(std::string_view passphrase, ByteString fileName, RunHooks hooks) {
    // fileName is copied, not moved: the braces are evaluated left to right, and decryptedFileName
    // still has to read it.
    run(passphrase, RunEnds{fileName, false, decryptedFileName(fileName)}, hooks);
}

CAgeDecrypt::CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                         RunHooks hooks) {
    run(passphrase, RunEnds{std::move(fileName), false, std::move(outName)}, hooks);
}

CAgeDecrypt::CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteSink& sink,
                         RunHooks hooks) {
    // The output name stays empty because the caller's sink takes the plaintext. The caller must
    // look at status before relying on what the sink received.
    run(passphrase, RunEnds{std::move(fileName), false, {}, false, &sink}, hooks);
}

void CAgeDecrypt::run(std::string_view passphrase, const RunEnds& ends, const RunHooks& hooks) {
    status = runEngine<AgeStatus>(ends, hooks, failure, [&](InputFile& input, ByteSink& sink) {
        return decryptAge(input, passphrase, sink, hooks);
    });
}

} // namespace age
