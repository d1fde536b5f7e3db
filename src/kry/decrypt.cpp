#include "kry/decrypt.h"

#include "crypto/secret_bytes.h"

#include "kry/kry_format.h"
#include "files/os_file.h"
#include "files/run_ticker.h"
#include "kry/text_mode.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Ciphertext deciphered per cipher call; a whole number of blocks.
constexpr size_t kChunkSize = size_t{1} << 20;
static_assert(kChunkSize % kry::kBlockSize == 0);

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
                         const RunHooks& hooks) {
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

    DecryptStatus status = DecryptOk;
    TextWriter writer(sink);
    WipedBuffer chunk(kChunkSize);
    bool written = true;
    RunTicker ticker(hooks, input);
    bool cancelled = ticker.cancelled();
    while (!cancelled) {
        const size_t got = readUpTo(input, chunk.get(), kChunkSize);
        const size_t whole = got - got % kry::kBlockSize;
        cipher.InvCipherBlocks(chunk.get(), chunk.get(), whole / kry::kBlockSize);
        written = writeBlocks(writer, chunk.get(), whole);
        if (whole < got) {
            status = DecryptIncomplete;
        }
        if (got < kChunkSize || !written) {
            break;
        }
        cancelled = !ticker.tick();
    }
    ticker.finish();
    input.close();
    if (cancelled) {
        return DecryptCancelled;
    }
    // A read that fails leaves a shortened text: no output is better than
    // one that looks whole.
    if (input.readFailed()) {
        return DecryptCannotOpen;
    }
    if (!writer.flush() || !written) {
        return DecryptWriteFailed;
    }
    return status;
}
