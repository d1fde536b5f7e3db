#include "kry/encrypt.h"

#include "crypto/secret_bytes.h"

#include "files/os_file.h"
#include "files/run_ticker.h"
#include "kry/kry_format.h"
#include "kry/text_mode.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
                         const RunHooks& hooks, PieceShape shape) {
    if (key.size() < kry::kHeaderSize) {
        return EncryptCannotOpen;
    }
    CAesCipher cipher;
    cipher.setKeySize();
    bool written = sink.writeAll(reinterpret_cast<const uint8_t*>(key.data()), kry::kHeaderSize);
    cipher.KeyExpansion(reinterpret_cast<const uint8_t*>(key.data()));

    const size_t chunkSize = std::max(shape.size - shape.size % kry::kBlockSize, kry::kBlockSize);
    TextReader reader(input);
    PieceWriter writer(sink, chunkSize, shape.threads);
    RunTicker ticker(hooks, input);
    bool cancelled = ticker.cancelled();
    // The pieces put before the last read: the ones written before it, had
    // they gone out one by one.
    size_t beforeRead = 0;
    while (written && !cancelled) {
        uint8_t* const chunk = writer.piece();
        beforeRead = writer.count();
        const size_t got = reader.read(chunk, chunkSize);
        if (reader.notText()) {
            break;
        }
        const size_t tail = got % kry::kBlockSize;
        const size_t size = tail == 0 ? got : got + kry::kBlockSize - tail;
        memset(chunk + got, kry::kFill, size - got);
        cipher.CipherBlocks(chunk, chunk, size / kry::kBlockSize);
        const bool last = got < chunkSize;
        written = writer.put(size, last);
        if (last) {
            break;
        }
        cancelled = !ticker.tick();
    }
    writer.finish();
    ticker.finish();
    input.close();
    const bool readFailed = input.readFailed();
    if (cancelled || readFailed || reader.notText()) {
        // Written one by one, a piece that failed before the step that
        // stopped the run would have stopped it first.
        if (writer.failedAmong(beforeRead)) {
            return EncryptWriteFailed;
        }
        // A read that fails leaves a shortened text: no output is better
        // than one that looks whole.
        return cancelled ? EncryptCancelled : readFailed ? EncryptCannotOpen : EncryptNotText;
    }
    return written && !writer.failedAmong(writer.count()) ? EncryptOk : EncryptWriteFailed;
}
