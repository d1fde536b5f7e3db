#include "encrypt.h"

#include "kry_format.h"
#include "os_file.h"
#include "text_mode.h"

#include <cstring>
#include <memory>

namespace {
// Plaintext enciphered per cipher call; a whole number of blocks.
constexpr size_t kChunkSize = size_t{1} << 20;
static_assert(kChunkSize % kry::kBlockSize == 0);
} // namespace

CEncrypt::CEncrypt(ByteString key, ByteString fileName, Progress progress)
    : key(std::move(key)), fileName(std::move(fileName)) {
    run(progress);
}

void CEncrypt::run(const Progress& progress) {
    status = EncryptOk;
    InputFile input;
    // A key that is not a whole digest could only make a file no copy of
    // the program can read.
    if (key.size() < kry::kHeaderSize || !input.open(fileName)) {
        status = EncryptCannotOpen;
        return;
    }
    // A name.kry that links to name would have the text replaced by its
    // encryption.
    const ByteString outName = encryptedFileName(fileName);
    if (sameFile(outName, fileName)) {
        status = EncryptCannotOpen;
        return;
    }
    AtomicOutput output;
    if (!output.open(outName)) {
        status = EncryptCannotOpen;
        return;
    }
    cipher.setKeySize();
    bool written = output.writeAll(reinterpret_cast<const uint8_t*>(key.data()), kry::kHeaderSize);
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
        written = output.writeAll(chunk.get(), size);
        if (got < kChunkSize) {
            break;
        }
        ticker.tick(input.bytesRead(), input.size());
    }
    ticker.finish(input.bytesRead(), input.size());
    input.close();
    // A read that fails leaves a shortened text: no output is better than
    // one that looks whole. The temporary file goes with the output object.
    if (input.readFailed()) {
        status = EncryptCannotOpen;
    } else if (reader.notText()) {
        status = EncryptNotText;
    } else if (!written || !output.commit()) {
        status = EncryptWriteFailed;
    }
}
