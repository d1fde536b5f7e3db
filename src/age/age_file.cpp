#include "age/age_file.h"

#include "age/armor.h"
#include "age/base64.h"
#include "age/header.h"
#include "age/payload.h"
#include "engine/kry_format.h"
#include "engine/open_run.h"
#include "engine/os_file.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace age {

namespace {

// Enough to see past the whitespace that may come before an armor.
constexpr size_t kSniffSize = 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Gives back the bytes read ahead of time, then the source's own.
class ReplaySource : public ByteSource {
  public:
    ReplaySource(std::string ahead, ByteSource& in) : ahead_(std::move(ahead)), in_(in) {}

    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        if (at_ == ahead_.size()) {
            return in_.readSome(buffer, size);
        }
        const size_t take = std::min(size, ahead_.size() - at_);
        memcpy(buffer, ahead_.data() + at_, take);
        at_ += take;
        return ptrdiff_t(take);
    }

  private:
    std::string ahead_;
    size_t at_ = 0;
    ByteSource& in_;
};

// Reads up to size bytes; false when a read fails.
bool readAhead(ByteSource& in, size_t size, std::string& ahead) {
    ahead.resize(size);
    const ptrdiff_t got = readFull(in, reinterpret_cast<uint8_t*>(ahead.data()), size);
    ahead.resize(size_t(std::max<ptrdiff_t>(got, 0)));
    return got >= 0;
}

bool looksArmored(std::string_view bytes) {
    const size_t start = std::find_if_not(bytes.begin(), bytes.end(), isSpace) - bytes.begin();
    return bytes.substr(start).starts_with(kArmorBegin);
}

AgeStatus decryptBinary(ByteSource& in, std::string_view passphrase, ByteSink& out,
                        const std::function<void()>& afterBatch, int maxWorkFactor) {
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
    uint8_t fileKey[kFileKeySize];
    switch (unwrapFileKey(passphrase, header->stanzas, fileKey, maxWorkFactor)) {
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
    case Unwrap::Ok:
        break;
    }
    uint8_t mac[kMacSize];
    headerMac(fileKey, header->macInput, mac);
    PayloadStatus payload = PayloadStatus::Damaged;
    if (memcmp(mac, header->mac.data(), kMacSize) == 0) {
        payload = openPayload(
            fileKey, std::move(rest), in, out,
            [&afterBatch] {
                if (afterBatch) {
                    afterBatch();
                }
                return true;
            },
            text.size());
    }
    wipe(fileKey, sizeof fileKey);
    switch (payload) {
    case PayloadStatus::Ok:
        return AgeOk;
    case PayloadStatus::ReadFailed:
        return AgeCannotOpen;
    case PayloadStatus::WriteFailed:
    case PayloadStatus::Cancelled: // never asked for above
        return AgeWriteFailed;
    case PayloadStatus::Damaged:
        break;
    }
    return AgeDamaged;
}

} // namespace

bool looksLikeAge(std::string_view bytes) {
    const std::string_view version = kVersionLine.substr(0, kVersionLine.size() - 1);
    if (bytes.starts_with(version)) {
        const std::string_view after = bytes.substr(version.size());
        return after.starts_with("\n") || after.starts_with("\r\n");
    }
    return looksArmored(bytes);
}

bool isAgeFile(const ByteString& fileName) {
    // Reading the start of a pipe would take it from the run that follows.
    if (kindOf(fileName) != FileKind::Regular) {
        return false;
    }
    InputFile input;
    std::string ahead;
    return input.open(fileName) && readAhead(input, kSniffSize, ahead) && looksLikeAge(ahead);
}

bool startsLikeAge(InputFile& input) {
    return looksLikeAge(input.lookAhead(kSniffSize));
}

ByteString ageFileName(const ByteString& name) {
    return name + ".age";
}

AgeWriter::AgeWriter(ByteSink& out, std::string_view passphrase, const AgeOptions& options)
    : out_(out), passphrase_(passphrase), options_(options) {}

AgeWriter::~AgeWriter() {
    wipe(passphrase_.data(), passphrase_.size());
}

bool AgeWriter::start() {
    if (payload_ || status_ != AgeOk) {
        return status_ == AgeOk;
    }
    ByteSink* sink = &out_;
    if (options_.armor) {
        armor_ = std::make_unique<ArmorWriter>(out_);
        sink = armor_.get();
    }
    uint8_t fileKey[kFileKeySize];
    randomBytes(fileKey, sizeof fileKey);
    std::vector<Stanza> stanzas(1);
    if (!wrapFileKey(passphrase_, options_.workFactor, fileKey, stanzas[0])) {
        wipe(fileKey, sizeof fileKey);
        status_ = AgeNoMemory;
        return false;
    }
    std::string header = formatHeader(stanzas);
    uint8_t mac[kMacSize];
    headerMac(fileKey, header, mac);
    header.append(" ")
        .append(base64Encode(std::string_view(reinterpret_cast<char*>(mac), kMacSize), false))
        .append("\n");
    if (!sink->writeAll(reinterpret_cast<const uint8_t*>(header.data()), header.size())) {
        status_ = AgeWriteFailed;
    }
    payload_ = std::make_unique<PayloadWriter>(*sink, fileKey);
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
    if (!payload_->filled(size)) {
        status_ = AgeWriteFailed;
    }
    return status_ == AgeOk;
}

bool AgeWriter::finish() {
    if (start() && (!payload_->finish() || (armor_ && !armor_->finish()))) {
        status_ = AgeWriteFailed;
    }
    return status_ == AgeOk;
}

AgeStatus decryptAge(ByteSource& in, std::string_view passphrase, ByteSink& out,
                     const std::function<void()>& afterBatch, int maxWorkFactor) {
    std::string ahead;
    if (!readAhead(in, kSniffSize, ahead)) {
        return AgeCannotOpen;
    }
    const bool armored = looksArmored(ahead);
    ReplaySource replay(std::move(ahead), in);
    if (!armored) {
        return decryptBinary(replay, passphrase, out, afterBatch, maxWorkFactor);
    }
    ArmorReader armor(replay);
    const AgeStatus status = decryptBinary(armor, passphrase, out, afterBatch, maxWorkFactor);
    // The armor tells a broken line from a failing disk.
    if (armor.malformed() && (status == AgeCannotOpen || status == AgeOk)) {
        return AgeDamaged;
    }
    return status;
}

AgeStatus encryptAge(std::string_view passphrase, InputFile& input, ByteSink& out,
                     const AgeOptions& options, const EngineProgress& progress) {
    AgeWriter writer(out, passphrase, options);
    ProgressTicker ticker(progress);
    for (;;) {
        // Read straight into the batch, which is sealed while the next is read.
        const std::span<uint8_t> room = writer.room();
        const ptrdiff_t got = room.empty() ? 0 : input.readSome(room.data(), room.size());
        if (got <= 0 || !writer.filled(size_t(got))) {
            break;
        }
        ticker.tick(input.bytesRead(), input.size());
    }
    ticker.finish(input.bytesRead(), input.size());
    input.close();
    if (input.readFailed()) {
        return AgeCannotOpen;
    }
    if (!writer.finish()) {
        return writer.status();
    }
    return AgeOk;
}

namespace {

// The file a run's status blames, once the run is over.
FileFailure blamed(uint8_t status, const InputFile& input, const AtomicOutput& output) {
    switch (status) {
    case AgeCannotOpen:
        return {FileFailure::Input, input.error()};
    case AgeWriteFailed:
        return {FileFailure::Output, output.error()};
    default:
        return {};
    }
}

} // namespace

CAgeEncrypt::CAgeEncrypt(std::string_view passphrase, ByteString fileName,
                         const AgeOptions& options, EngineProgress progress)
    : CAgeEncrypt(passphrase, fileName, ageFileName(fileName), options, std::move(progress)) {}

CAgeEncrypt::CAgeEncrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                         const AgeOptions& options, EngineProgress progress) {
    InputFile input;
    AtomicOutput output;
    failure = openRun(input, fileName, output, outName);
    if (failure) {
        status = AgeCannotOpen;
        return;
    }
    status = encryptAge(passphrase, input, output, options, progress);
    if (status == AgeOk && !output.commit()) {
        status = AgeWriteFailed;
    }
    failure = blamed(status, input, output);
}

CAgeDecrypt::CAgeDecrypt(std::string_view passphrase, ByteString fileName, EngineProgress progress)
    : CAgeDecrypt(passphrase, fileName, decryptedFileName(fileName), std::move(progress)) {}

CAgeDecrypt::CAgeDecrypt(std::string_view passphrase, ByteString fileName, ByteString outName,
                         EngineProgress progress) {
    InputFile input;
    AtomicOutput output;
    failure = openRun(input, fileName, output, outName);
    if (failure) {
        status = AgeCannotOpen;
        return;
    }
    ProgressTicker ticker(progress);
    status = decryptAge(input, passphrase, output,
                        [&] { ticker.tick(input.bytesRead(), input.size()); });
    ticker.finish(input.bytesRead(), input.size());
    if (status == AgeOk && !output.commit()) {
        status = AgeWriteFailed;
    }
    failure = blamed(status, input, output);
}

} // namespace age
