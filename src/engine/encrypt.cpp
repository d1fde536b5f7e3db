#include "engine/encrypt.h"

#include "engine/kry_format.h"
#include "engine/open_run.h"
#include "engine/os_file.h"
#include "engine/text_mode.h"

#include <cstring>
#include <memory>

namespace {
// Plaintext enciphered per cipher call; a whole number of blocks.
constexpr size_t kChunkSize = size_t{1} << 20;
// Only the last, short chunk can then need padding, and the padding never runs past the buffer.
static_assert(kChunkSize % kry::kBlockSize == 0);
} // namespace

CEncrypt::CEncrypt(ByteString key, ByteString fileName, Progress progress)
    : key(std::move(key)), fileName(std::move(fileName)) {
    outName = encryptedFileName(this->fileName);
    run(progress);
}

CEncrypt::CEncrypt(ByteString key, ByteString fileName, ByteString outName, Progress progress)
    : key(std::move(key)), fileName(std::move(fileName)), outName(std::move(outName)) {
    run(progress);
}

void CEncrypt::run(const Progress& progress) {
    status = EncryptOk;
    failure = {};
    // A key that is not a whole digest could only make a file no copy of
    // the program can read.
    if (key.size() < kry::kHeaderSize) {
        status = EncryptCannotOpen;
        return;
    }
    InputFile input;
    AtomicOutput output;
    failure = openRun(input, fileName, output, outName);
    if (failure) {
        status = EncryptCannotOpen;
        return;
    }
    // The temporary file goes with the output object unless committed.
    status = encryptKry(key, input, output, progress);
    if (status == EncryptCannotOpen) {
        failure = {FileFailure::Input, input.error()};
    } else if (status == EncryptWriteFailed || (status == EncryptOk && !output.commit())) {
        status = EncryptWriteFailed;
        failure = {FileFailure::Output, output.error()};
    }
}

uint8_t encryptKry(const ByteString& key, InputFile& input, ByteSink& sink,
                   const EngineProgress& progress) {
    if (key.size() < kry::kHeaderSize) {
        return EncryptCannotOpen;
    }
    CAesCipher cipher;
    cipher.setKeySize();
    bool written = sink.writeAll(reinterpret_cast<const uint8_t*>(key.data()), kry::kHeaderSize);
    cipher.KeyExpansion(key);

    TextReader reader(input);
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunkSize]);
    ProgressTicker ticker(progress);
    while (written) {
        const size_t got = reader.read(chunk.get(), kChunkSize);
        if (reader.notText()) {
            break;
        }
        const size_t tail = got % kry::kBlockSize;
        const size_t size = tail == 0 ? got : got + kry::kBlockSize - tail;
        memset(chunk.get() + got, kry::kFill, size - got);
        cipher.CipherBlocks(chunk.get(), chunk.get(), size / kry::kBlockSize);
        written = sink.writeAll(chunk.get(), size);
        if (got < kChunkSize) {
            break;
        }
        ticker.tick(input.bytesRead(), input.size());
    }
    ticker.finish(input.bytesRead(), input.size());
    input.close();
    // A read that fails leaves a shortened text: no output is better than
    // one that looks whole.
    if (input.readFailed()) {
        return EncryptCannotOpen;
    }
    if (reader.notText()) {
        return EncryptNotText;
    }
    return written ? EncryptOk : EncryptWriteFailed;
}
