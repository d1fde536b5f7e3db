#include "kry/decrypt.h"

#include "crypto/secret_bytes.h"

#include "files/os_file.h"
#include "files/run_ticker.h"
#include "kry/kry_format.h"
#include "kry/text_mode.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Reads until size bytes or the end; a failing read counts as the end
// here, and the input remembers it (readFailed).
size_t readUpTo(InputFile& input, uint8_t* buffer, size_t size) {
    return size_t(std::max<ptrdiff_t>(readFull(input, buffer, size), 0));
}

// Each block counts up to its first zero byte; a run of blocks with no
// zero byte at all goes out in one piece.
bool writeBlocks(TextWriter& writer, const uint8_t* blocks, size_t size) {
    if (memchr(blocks, 0, size) == nullptr) {
        return writer.write(blocks, size);
    }
    bool written = true;
    for (size_t at = 0; at < size && written; at += kry::kBlockSize) {
        const auto* zero = static_cast<const uint8_t*>(memchr(blocks + at, 0, kry::kBlockSize));
        written = writer.write(blocks + at, zero ? size_t(zero - (blocks + at)) : kry::kBlockSize);
    }
    return written;
}

} // namespace

CDecrypt::~CDecrypt() {
    wipeString(key);
}

CDecrypt::CDecrypt(ByteString key, ByteString fileName, RunHooks hooks)
    : fileName(std::move(fileName)), key(std::move(key)) {
    run(RunEnds{this->fileName, false, decryptedFileName(this->fileName)}, hooks);
}

CDecrypt::CDecrypt(ByteString key, ByteString fileName, ByteString outName, RunHooks hooks)
    : fileName(std::move(fileName)), key(std::move(key)) {
    run(RunEnds{this->fileName, false, std::move(outName)}, hooks);
}

CDecrypt::CDecrypt(ByteString key, ByteString fileName, ByteSink& sink, RunHooks hooks)
    : fileName(std::move(fileName)), key(std::move(key)) {
    run(RunEnds{this->fileName, false, {}, false, &sink}, hooks);
}

void CDecrypt::run(const RunEnds& ends, const RunHooks& hooks) {
    status = runEngine<DecryptStatus>(ends, hooks, failure, [&](InputFile& input, ByteSink& sink) {
        return decryptKry(key, input, sink, hooks);
    });
}

RunEnd runEndOf(DecryptStatus status) {
    switch (status) {
    case DecryptOk:
    case DecryptIncomplete: // the whole blocks are worth keeping
        return RunEnd::Keep;
    case DecryptCannotOpen:
        return RunEnd::InputFailed;
    case DecryptWriteFailed:
        return RunEnd::OutputFailed;
    case DecryptWrongKey:
    case DecryptCancelled:
        return RunEnd::Drop;
    }
    return RunEnd::Drop;
}

DecryptStatus decryptKry(std::string_view key, InputFile& input, ByteSink& sink,
                         const RunHooks& hooks, PieceShape shape) {
    CAesCipher cipher;
    cipher.setKeySize();
    uint8_t header[kry::kHeaderSize];
    const size_t got = readUpTo(input, header, sizeof header);
    if (input.readFailed()) {
        return DecryptCannotOpen;
    }
    if (got < sizeof header || key.size() < sizeof header ||
        memcmp(header, key.data(), sizeof header) != 0) {
        return DecryptWrongKey;
    }
    cipher.KeyExpansion(reinterpret_cast<const uint8_t*>(key.data()));

    const size_t chunkSize = std::max(shape.size - shape.size % kry::kBlockSize, kry::kBlockSize);
    DecryptStatus status = DecryptOk;
    // The text's pieces hold a CR LF more than the buffer.
    PieceWriter pieces(sink, chunkSize + 1, shape.threads);
    TextWriter writer(pieces, chunkSize);
    WipedBuffer chunk(chunkSize);
    bool written = true;
    RunTicker ticker(hooks, input);
    bool cancelled = ticker.cancelled();
    // The pieces put before the last read: the ones written before it, had
    // they gone out one by one.
    size_t beforeRead = 0;
    while (!cancelled) {
        beforeRead = pieces.count();
        const size_t got = readUpTo(input, chunk.get(), chunkSize);
        const size_t whole = got - got % kry::kBlockSize;
        cipher.InvCipherBlocks(chunk.get(), chunk.get(), whole / kry::kBlockSize);
        written = writeBlocks(writer, chunk.get(), whole);
        if (whole < got) {
            status = DecryptIncomplete;
        }
        if (got < chunkSize || !written) {
            break;
        }
        cancelled = !ticker.tick();
    }
    const bool readFailed = input.readFailed();
    if (!cancelled && !readFailed) {
        written = writer.flush() && written;
    }
    pieces.finish();
    ticker.finish();
    input.close();
    if (cancelled) {
        // Written one by one, a failed piece would have stopped the run
        // before it looked at the flag.
        return pieces.failedAmong(pieces.count()) ? DecryptWriteFailed : DecryptCancelled;
    }
    // A read that fails leaves a shortened text: no output is better than
    // one that looks whole.
    if (readFailed) {
        return pieces.failedAmong(beforeRead) ? DecryptWriteFailed : DecryptCannotOpen;
    }
    if (!written || pieces.failedAmong(pieces.count())) {
        return DecryptWriteFailed;
    }
    return status;
}
