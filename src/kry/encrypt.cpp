#include "kry/encrypt.h"

#include "crypto/secret_bytes.h"

#include "kry/kry_format.h"
#include "files/os_file.h"
#include "files/run_ticker.h"
#include "kry/text_mode.h"

#include <cstring>
#include <memory>

namespace {
// Plaintext enciphered per cipher call; a whole number of blocks.
constexpr size_t kChunkSize = size_t{1} << 20;
static_assert(kChunkSize % kry::kBlockSize == 0);
} // namespace

CEncrypt::~CEncrypt() {
    wipeString(key);
}

CEncrypt::CEncrypt(ByteString key, ByteString fileName, RunHooks hooks)
    : key(std::move(key)), fileName(std::move(fileName)) {
    outName = encryptedFileName(this->fileName);
    run(hooks);
}

CEncrypt::CEncrypt(ByteString key, ByteString fileName, ByteString outName, RunHooks hooks)
    : key(std::move(key)), fileName(std::move(fileName)), outName(std::move(outName)) {
    run(hooks);
}

void CEncrypt::run(const RunHooks& hooks) {
    failure = {};
    // A key that is not a whole digest could only make a file no copy of
    // the program can read.
    if (key.size() < kry::kHeaderSize) {
        status = EncryptCannotOpen;
        return;
    }
    status = runEngine<EncryptStatus>(
        RunEnds{fileName, false, outName}, hooks, failure,
        [&](InputFile& input, ByteSink& sink) { return encryptKry(key, input, sink, hooks); });
}

RunEnd runEndOf(EncryptStatus status) {
    switch (status) {
    case EncryptOk:
        return RunEnd::Keep;
    case EncryptCannotOpen:
        return RunEnd::InputFailed;
    case EncryptWriteFailed:
        return RunEnd::OutputFailed;
    case EncryptNotText:
    case EncryptCancelled:
        return RunEnd::Drop;
    }
    return RunEnd::Drop;
}

EncryptStatus encryptKry(std::string_view key, InputFile& input, ByteSink& sink,
                         const RunHooks& hooks) {
    if (key.size() < kry::kHeaderSize) {
        return EncryptCannotOpen;
    }
    CAesCipher cipher;
    cipher.setKeySize();
    bool written = sink.writeAll(reinterpret_cast<const uint8_t*>(key.data()), kry::kHeaderSize);
    cipher.KeyExpansion(reinterpret_cast<const uint8_t*>(key.data()));

    TextReader reader(input);
    WipedBuffer chunk(kChunkSize);
    RunTicker ticker(hooks, input);
    bool cancelled = ticker.cancelled();
    while (written && !cancelled) {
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
        cancelled = !ticker.tick();
    }
    ticker.finish();
    input.close();
    if (cancelled) {
        return EncryptCancelled;
    }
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
