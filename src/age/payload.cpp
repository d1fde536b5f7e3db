#include "age/payload.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace age {

namespace {

// Chunks per batch: 4 MiB of plaintext, enough to keep every thread busy.
constexpr size_t kBatch = 64;

// An 11-byte big-endian counter, then the last-chunk flag.
void chunkNonce(uint64_t counter, bool last, uint8_t nonce[kNonceSize]) {
    memset(nonce, 0, kNonceSize);
    for (int i = 10; i >= 3; --i, counter >>= 8) {
        nonce[i] = uint8_t(counter & 0xFF);
    }
    nonce[11] = last ? 1 : 0;
}

} // namespace

void payloadKey(const uint8_t fileKey[kFileKeySize], const uint8_t nonce[kPayloadNonceSize],
                uint8_t key[kKeySize]) {
    hkdfSha256(fileKey, kFileKeySize, nonce, kPayloadNonceSize, "payload", key);
}

PayloadWriter::PayloadWriter(ByteSink& out, const uint8_t fileKey[kFileKeySize])
    : out_(out), plain_(new uint8_t[kBatch * kChunkSize]),
      sealed_(new uint8_t[kBatch * kSealedChunkSize]) {
    uint8_t nonce[kPayloadNonceSize];
    randomBytes(nonce, sizeof nonce);
    Key key;
    payloadKey(fileKey, nonce, key);
    pool_ = std::make_unique<ChunkPool>(key);
    wipe(key, sizeof key);
    failed_ = !out_.writeAll(nonce, sizeof nonce);
}

PayloadWriter::~PayloadWriter() = default;

// Seals the held plaintext; with last, its final chunk (perhaps empty)
// carries the flag.
bool PayloadWriter::sealHeld(bool last) {
    const size_t chunks = std::max<size_t>(1, (held_ + kChunkSize - 1) / kChunkSize);
    const uint64_t first = counter_;
    const size_t held = held_;
    pool_->run(chunks, [&](size_t i, ChaChaPoly& cipher) {
        uint8_t nonce[kNonceSize];
        chunkNonce(first + i, last && i + 1 == chunks, nonce);
        const size_t size = std::min(kChunkSize, held - std::min(held, i * kChunkSize));
        cipher.seal(nonce, plain_.get() + i * kChunkSize, size,
                    sealed_.get() + i * kSealedChunkSize);
    });
    counter_ += chunks;
    held_ = 0;
    // Sealed chunks lie kSealedChunkSize apart, so only the last may be short.
    const size_t sealedSize = held + chunks * kTagSize;
    failed_ = failed_ || !out_.writeAll(sealed_.get(), sealedSize);
    return !failed_;
}

bool PayloadWriter::writeAll(const uint8_t* data, size_t size) {
    while (size > 0 && !failed_) {
        // A full batch goes out only once more follows: its last chunk is
        // not the file's last.
        if (held_ == kBatch * kChunkSize && !sealHeld(false)) {
            break;
        }
        const size_t take = std::min(size, kBatch * kChunkSize - held_);
        memcpy(plain_.get() + held_, data, take);
        held_ += take;
        data += take;
        size -= take;
    }
    return !failed_;
}

bool PayloadWriter::finish() {
    return sealHeld(true) && !failed_;
}

PayloadStatus openPayload(const uint8_t fileKey[kFileKeySize], std::string prefix, ByteSource& in,
                          ByteSink& out, const std::function<bool()>& afterBatch) {
    // One byte beyond the batch tells whether its last chunk is the file's.
    const size_t capacity = kBatch * kSealedChunkSize + 1;
    std::vector<uint8_t> sealed(std::max(capacity, prefix.size()));
    std::vector<uint8_t> plain(kBatch * kChunkSize);
    memcpy(sealed.data(), prefix.data(), prefix.size());
    size_t have = prefix.size();

    auto fill = [&](size_t want) {
        if (have >= want) {
            return true;
        }
        const ptrdiff_t got = readFull(in, sealed.data() + have, want - have);
        have += size_t(std::max<ptrdiff_t>(got, 0));
        return got >= 0;
    };
    if (!fill(kPayloadNonceSize)) {
        return PayloadStatus::ReadFailed;
    }
    if (have < kPayloadNonceSize) {
        return PayloadStatus::Damaged;
    }
    Key key;
    payloadKey(fileKey, sealed.data(), key);
    ChunkPool pool(key);
    wipe(key, sizeof key);
    have -= kPayloadNonceSize;
    memmove(sealed.data(), sealed.data() + kPayloadNonceSize, have);

    uint64_t counter = 0;
    for (;;) {
        if (!fill(capacity)) {
            return PayloadStatus::ReadFailed;
        }
        const bool more = have == capacity;
        const size_t size = more ? capacity - 1 : have;
        if (size == 0) {
            return PayloadStatus::Damaged; // the data ends without a last chunk
        }
        const size_t chunks = (size + kSealedChunkSize - 1) / kSealedChunkSize;
        const size_t lastSize = size - (chunks - 1) * kSealedChunkSize;
        if (!more && (lastSize < kTagSize || (lastSize == kTagSize && counter + chunks > 1))) {
            return PayloadStatus::Damaged; // cut short, or an empty last chunk after data
        }
        std::vector<uint8_t> opened(chunks, 0);
        pool.run(chunks, [&](size_t i, ChaChaPoly& cipher) {
            uint8_t nonce[kNonceSize];
            chunkNonce(counter + i, !more && i + 1 == chunks, nonce);
            const size_t sealedSize = i + 1 == chunks ? lastSize : kSealedChunkSize;
            opened[i] = cipher.open(nonce, sealed.data() + i * kSealedChunkSize,
                                    sealedSize - kTagSize, plain.data() + i * kChunkSize);
        });
        if (std::find(opened.begin(), opened.end(), 0) != opened.end()) {
            return PayloadStatus::Damaged;
        }
        if (!out.writeAll(plain.data(), size - chunks * kTagSize)) {
            return PayloadStatus::WriteFailed;
        }
        counter += chunks;
        if (afterBatch && !afterBatch()) {
            return PayloadStatus::Stopped;
        }
        if (!more) {
            return PayloadStatus::Ok;
        }
        sealed[0] = sealed[capacity - 1];
        have = 1;
    }
}

} // namespace age
