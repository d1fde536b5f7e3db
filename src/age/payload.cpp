#include "age/payload.h"

#include "crypto/secret_bytes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

namespace age {

namespace {

// Chunks per batch: 4 MiB of plaintext, enough to keep every thread busy.
constexpr size_t kBatch = 64;
constexpr size_t kBatchSize = kBatch * kChunkSize;
constexpr size_t kSealedBatchSize = kBatch * kSealedChunkSize;

// The next batch's first chunk is the first its threads take: a short wait.
void awaitFirstRead(const std::atomic<bool>& firstRead) {
    while (!firstRead.load(std::memory_order_acquire)) {
        std::this_thread::yield();
    }
}

// An 11-byte big-endian counter, then the last-chunk flag.
void chunkNonce(uint64_t counter, bool last, uint8_t nonce[kNonceSize]) {
    memset(nonce, 0, kNonceSize);
    for (int i = 10; i >= 3; --i, counter >>= 8) {
        nonce[i] = uint8_t(counter & 0xFF);
    }
    nonce[11] = last ? 1 : 0;
}

// Memory that reads fill, starting at the offset within a cache line that
// the stream's bytes have in the page cache: where the two differ by a
// little, the kernel's copy out of the cache runs at a quarter of its
// speed on some processors.
class ReadBuffer {
  public:
    static constexpr size_t kLine = 64;

    ReadBuffer(size_t size, uint64_t streamOffset) : storage_(size + 2 * kLine) {
        const auto address = reinterpret_cast<uintptr_t>(storage_.get());
        data_ = storage_.get() + (kLine - address % kLine) + streamOffset % kLine;
    }
    uint8_t* get() const { return data_; }
    uint8_t& operator[](size_t at) const { return data_[at]; }

  private:
    WipedBuffer storage_;
    uint8_t* data_;
};

// Every batch is as long, and that a whole number of cache lines, so the
// first one's place in a cache line is every one's.
static_assert(kSealedBatchSize % ReadBuffer::kLine == 0);

// One batch of sealed chunks as read, and what opening it gave. In order,
// the byte beyond the batch tells whether its last chunk is the file's.
struct SealedBatch {
    explicit SealedBatch(uint64_t streamOffset) : sealed(kSealedBatchSize + 1, streamOffset) {}

    ReadBuffer sealed;
    WipedBuffer plain{kBatchSize};
    std::array<bool, kBatch> opened{};
    std::array<ptrdiff_t, kBatch> got{}; // each chunk's read, for a file read at offsets
    size_t have = 0;                     // sealed bytes read
    size_t size = 0;                     // of them, this batch's
    size_t chunks = 0;
    bool more = false;
    std::atomic<bool> firstRead{false}; // got[0] is in, for a file read at offsets
};

// Opens chunk i of the batch, of sealedSize bytes (its tag included), the
// first numbered first; last: the file's.
bool openChunk(SealedBatch& batch, size_t i, uint64_t first, size_t sealedSize, bool last,
               ChaChaPoly& cipher) {
    uint8_t nonce[kNonceSize];
    chunkNonce(first + i, last, nonce);
    batch.opened[i] = cipher.open(nonce, batch.sealed.get() + i * kSealedChunkSize,
                                  sealedSize - kTagSize, batch.plain.get() + i * kChunkSize);
    return batch.opened[i];
}

// Chunk i of a batch read in order, which is size sealed bytes long.
size_t sealedSizeOf(const SealedBatch& batch, size_t i) {
    return std::min(kSealedChunkSize, batch.size - i * kSealedChunkSize);
}

bool allOpened(const SealedBatch& batch, size_t chunks) {
    const auto end = batch.opened.begin() + ptrdiff_t(chunks);
    return std::find(batch.opened.begin(), end, false) == end;
}

// The file's last batch, of size sealed bytes in chunks, cut short or
// ending in an empty chunk after data (counter: the chunks before it).
bool endsBadly(size_t size, size_t chunks, uint64_t counter) {
    const size_t lastSize = size - (chunks - 1) * kSealedChunkSize;
    return lastSize < kTagSize || (lastSize == kTagSize && counter + chunks > 1);
}

// Opens batch after batch: the next one is read while the pool opens the
// one before, and each goes out only once all its chunks verified.
class PayloadOpener {
  public:
    // batchOffset: where the first batch begins in the stream.
    PayloadOpener(ByteSource& in, ByteSink& out, const std::function<bool()>& afterBatch,
                  const uint8_t key[kKeySize], uint64_t batchOffset)
        : in_(in), out_(out),
          afterBatch_(afterBatch), batches_{SealedBatch(batchOffset), SealedBatch(batchOffset)},
          pool_(key), tail_(std::make_unique<ChaChaPoly>(key)) {}

    PayloadStatus run();
    // The same from a file read at offsets, the first batch at start.
    PayloadStatus runFile(const FileReads& reads, uint64_t start);

  private:
    bool fill(SealedBatch& batch, SealedBatch*& previous, PayloadStatus& before);
    PayloadStatus sizeFromReads(SealedBatch& batch, bool& ended) const;
    PayloadStatus hand(SealedBatch& batch);
    PayloadStatus measure(SealedBatch& batch) const;
    void open(SealedBatch& batch);
    PayloadStatus drain(SealedBatch& batch);

    ByteSource& in_;
    ByteSink& out_;
    const std::function<bool()>& afterBatch_;
    SealedBatch batches_[2];
    ChunkPool pool_; // after the batches: it finishes its work before they go
    std::unique_ptr<ChaChaPoly> tail_;
    uint64_t counter_ = 0;
};

PayloadStatus PayloadOpener::run() {
    SealedBatch* previous = nullptr;
    for (size_t k = 0;; k ^= 1) {
        SealedBatch& batch = batches_[k];
        PayloadStatus before = PayloadStatus::Ok;
        const bool read = fill(batch, previous, before);
        // The one before settles first, so a run ends as it would in order.
        if (before == PayloadStatus::Ok && previous) {
            before = drain(*previous);
        }
        if (before != PayloadStatus::Ok) {
            return before;
        }
        if (!read) {
            return PayloadStatus::ReadFailed;
        }
        const PayloadStatus measured = measure(batch);
        if (measured != PayloadStatus::Ok) {
            return measured;
        }
        open(batch);
        if (!batch.more) {
            return drain(batch);
        }
        SealedBatch& next = batches_[k ^ 1];
        next.sealed[0] = batch.sealed[kSealedBatchSize];
        next.have = 1;
        previous = &batch;
    }
}

// Reads the batch to its end or the stream's; false when a read fails.
// The batch before goes out (into before, and previous is cleared) after
// the first read, which its opening overlaps: a pipe that stalls later
// does not hold it back.
bool PayloadOpener::fill(SealedBatch& batch, SealedBatch*& previous, PayloadStatus& before) {
    while (batch.have < kSealedBatchSize + 1) {
        const ptrdiff_t got =
            in_.readSome(batch.sealed.get() + batch.have, kSealedBatchSize + 1 - batch.have);
        if (got <= 0) {
            return got == 0;
        }
        batch.have += size_t(got);
        if (previous) {
            before = drain(*previous);
            previous = nullptr;
            if (before != PayloadStatus::Ok) {
                return true;
            }
        }
    }
    return true;
}

PayloadStatus PayloadOpener::measure(SealedBatch& batch) const {
    batch.more = batch.have == kSealedBatchSize + 1;
    batch.size = batch.more ? kSealedBatchSize : batch.have;
    if (batch.size == 0) {
        return PayloadStatus::Damaged; // the data ends without a last chunk
    }
    batch.chunks = (batch.size + kSealedChunkSize - 1) / kSealedChunkSize;
    return !batch.more && endsBadly(batch.size, batch.chunks, counter_) ? PayloadStatus::Damaged
                                                                        : PayloadStatus::Ok;
}

void PayloadOpener::open(SealedBatch& batch) {
    const uint64_t first = counter_;
    counter_ += batch.chunks;
    pool_.start(batch.chunks, [&batch, first](size_t i, ChaChaPoly& cipher) {
        openChunk(batch, i, first, sealedSizeOf(batch, i), !batch.more && i + 1 == batch.chunks,
                  cipher);
    });
}

// Waits for the batch, then hands on its plaintext if every chunk verified.
PayloadStatus PayloadOpener::drain(SealedBatch& batch) {
    pool_.finish();
    return allOpened(batch, batch.chunks) ? hand(batch) : PayloadStatus::Damaged;
}

// The chunks read give the batch's size; a short one ends the file, and
// what a read after it gave (a file that grew meanwhile) is not taken.
PayloadStatus PayloadOpener::sizeFromReads(SealedBatch& batch, bool& ended) const {
    batch.size = 0;
    ended = false;
    for (const ptrdiff_t got : batch.got) {
        if (got < 0) {
            return PayloadStatus::ReadFailed;
        }
        batch.size += size_t(got);
        if (size_t(got) < kSealedChunkSize) {
            ended = true;
            break;
        }
    }
    batch.chunks = (batch.size + kSealedChunkSize - 1) / kSealedChunkSize;
    return PayloadStatus::Ok;
}

// Hands on a batch whose chunks all verified.
PayloadStatus PayloadOpener::hand(SealedBatch& batch) {
    if (!out_.writeAll(batch.plain.get(), batch.size - batch.chunks * kTagSize)) {
        return PayloadStatus::WriteFailed;
    }
    if (afterBatch_ && !afterBatch_()) {
        return PayloadStatus::Stopped;
    }
    return PayloadStatus::Ok;
}

// Each batch is read and opened on the pool's threads, each chunk read and
// opened on one thread while its bytes are still in that processor's
// cache; the next batch is queued behind it, so that the threads go on to
// it without waiting, while the batch before goes out. A whole chunk is
// opened as not the file's last; should the read after it find the file's
// end, it is opened again as the last.
PayloadStatus PayloadOpener::runFile(const FileReads& reads, uint64_t start) {
    const auto queue = [&](SealedBatch& batch, uint64_t at, uint64_t first) {
        batch.firstRead.store(false);
        pool_.queue(kBatch, [&batch, &reads, at, first](size_t i, ChaChaPoly& cipher) {
            const ptrdiff_t got =
                reads.read(at + i * kSealedChunkSize, batch.sealed.get() + i * kSealedChunkSize,
                           kSealedChunkSize);
            batch.got[i] = got;
            if (i == 0) {
                batch.firstRead.store(true, std::memory_order_release);
            }
            batch.opened[i] =
                got >= ptrdiff_t(kTagSize) &&
                openChunk(batch, i, first, size_t(got), size_t(got) < kSealedChunkSize, cipher);
        });
    };
    SealedBatch* batch = &batches_[0];
    SealedBatch* next = &batches_[1];
    SealedBatch* ready = nullptr; // verified, to go out
    uint64_t at = start;
    queue(*batch, at, counter_);
    const auto status = [&] {
        for (;;) {
            // The batch before goes out while this one is opened; then the
            // next one, as if this one were whole, takes its place.
            const PayloadStatus before = ready ? hand(*ready) : PayloadStatus::Ok;
            if (before != PayloadStatus::Ok) {
                return before;
            }
            const uint64_t nextAt = at + kSealedBatchSize;
            queue(*next, nextAt, counter_ + kBatch);
            pool_.finishOldest();
            bool ended = false;
            const PayloadStatus read = sizeFromReads(*batch, ended);
            reads.counted(batch->size);
            if (read != PayloadStatus::Ok) {
                return read;
            }
            if (batch->size == 0) {
                return PayloadStatus::Damaged; // no chunk at all
            }
            if (ended && endsBadly(batch->size, batch->chunks, counter_)) {
                return PayloadStatus::Damaged;
            }
            const uint64_t first = counter_;
            counter_ += batch->chunks;
            if (!ended) {
                awaitFirstRead(next->firstRead);
                ended = next->got[0] == 0;
            }
            const size_t last = batch->chunks - 1;
            if (ended && size_t(batch->got[last]) == kSealedChunkSize) {
                openChunk(*batch, last, first, kSealedChunkSize, true, *tail_);
            }
            if (!allOpened(*batch, batch->chunks)) {
                return PayloadStatus::Damaged;
            }
            if (ended) {
                return hand(*batch);
            }
            ready = batch;
            std::swap(batch, next);
            at = nextAt;
        }
    }();
    pool_.finish(); // the batch queued ahead reads through reads
    return status;
}

} // namespace

void payloadKey(const uint8_t fileKey[kFileKeySize], const uint8_t nonce[kPayloadNonceSize],
                uint8_t key[kKeySize]) {
    hkdfSha256(fileKey, kFileKeySize, nonce, kPayloadNonceSize, "payload", key);
}

// Plaintext being gathered, or chunks being sealed and waiting to go out.
struct PayloadWriter::Batch {
    // A file is read from its start in whole batches.
    ReadBuffer plain{kBatchSize, 0};
    WipedBuffer sealed{kSealedBatchSize};
    std::array<ptrdiff_t, kBatch> got{}; // each chunk's read, for a file read at offsets
    size_t held = 0;
    size_t chunks = 0;
    uint64_t first = 0; // the counter of its first chunk
    bool sealing = false;
    std::atomic<bool> firstRead{false}; // got[0] is in, for a file read at offsets
    // Whether the last chunk of a full batch is the file's shows only with
    // a byte more; that one chunk waits, the others are sealed meanwhile.
    bool tailWaits = false;

    void sealChunk(size_t i, bool lastOfFile, ChaChaPoly& cipher) {
        sealChunkOf(i, std::min(kChunkSize, held - std::min(held, i * kChunkSize)), lastOfFile,
                    cipher);
    }
    void sealChunkOf(size_t i, size_t size, bool lastOfFile, ChaChaPoly& cipher) {
        uint8_t nonce[kNonceSize];
        chunkNonce(first + i, lastOfFile, nonce);
        cipher.seal(nonce, plain.get() + i * kChunkSize, size, sealed.get() + i * kSealedChunkSize);
    }
};

PayloadWriter::PayloadWriter(ByteSink& out, const uint8_t fileKey[kFileKeySize])
    : out_(out), batches_(new Batch[2]) {
    uint8_t nonce[kPayloadNonceSize];
    randomBytes(nonce, sizeof nonce);
    Key key;
    payloadKey(fileKey, nonce, key);
    pool_ = std::make_unique<ChunkPool>(key);
    tail_ = std::make_unique<ChaChaPoly>(key);
    wipe(key, sizeof key);
    failed_ = !out_.writeAll(nonce, sizeof nonce);
}

PayloadWriter::~PayloadWriter() {
    pool_->finish(); // a batch being sealed still uses its buffers
}

PayloadWriter::Batch& PayloadWriter::other() {
    return batches_[1 - filling_];
}

// Starts sealing the batch on the pool. With last, its final chunk
// (perhaps empty) carries the flag; without, that chunk waits for
// sealTail.
void PayloadWriter::seal(Batch& batch, bool last) {
    const size_t now = prepare(batch, last);
    pool_->start(now, [&batch, now, last](size_t i, ChaChaPoly& cipher) {
        batch.sealChunk(i, last && i + 1 == now, cipher);
    });
}

// Numbers the batch's chunks; the count to seal now, all but a waiting one.
size_t PayloadWriter::prepare(Batch& batch, bool last) {
    batch.chunks = std::max<size_t>(1, (batch.held + kChunkSize - 1) / kChunkSize);
    batch.first = counter_;
    counter_ += batch.chunks;
    batch.sealing = true;
    batch.tailWaits = !last;
    return last ? batch.chunks : batch.chunks - 1;
}

void PayloadWriter::sealTail(Batch& batch, bool lastOfFile) {
    batch.sealChunk(batch.chunks - 1, lastOfFile, *tail_);
    batch.tailWaits = false;
}

// Waits for a batch being sealed and writes it out, which empties it.
bool PayloadWriter::drain(Batch& batch) {
    if (batch.sealing) {
        pool_->finish();
        writeSealed(batch);
    }
    return !failed_;
}

std::span<uint8_t> PayloadWriter::room() {
    Batch* batch = &batches_[filling_];
    if (batch->held == kBatchSize) {
        if (!drain(other())) {
            return {};
        }
        seal(*batch, false);
        filling_ = 1 - filling_;
        batch = &batches_[filling_];
    }
    if (failed_) {
        return {};
    }
    return {batch->plain.get() + batch->held, kBatchSize - batch->held};
}

bool PayloadWriter::filled(size_t size) {
    batches_[filling_].held += size;
    if (size > 0 && other().tailWaits) {
        sealTail(other(), false);
    }
    return !failed_;
}

bool PayloadWriter::writeAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const std::span<uint8_t> space = room();
        if (space.empty()) {
            return false;
        }
        const size_t take = std::min(size, space.size());
        memcpy(space.data(), data, take);
        filled(take);
        data += take;
        size -= take;
    }
    return !failed_;
}

bool PayloadWriter::finish() {
    Batch& before = other();
    if (before.tailWaits) {
        // Nothing followed the full batch: its last chunk is the file's.
        sealTail(before, true);
        return drain(before);
    }
    if (!drain(before)) {
        return false;
    }
    Batch& last = batches_[filling_];
    seal(last, true);
    return drain(last);
}

// Writes a sealed batch out, which empties it. Sealed chunks lie
// kSealedChunkSize apart, so only the last may be short.
bool PayloadWriter::writeSealed(Batch& batch) {
    const size_t size = batch.held + batch.chunks * kTagSize;
    failed_ = failed_ || !out_.writeAll(batch.sealed.get(), size);
    batch.held = 0;
    batch.sealing = false;
    return !failed_;
}

// As openPayload's runFile: each batch is read and sealed, each chunk on
// one thread, with the next one queued behind it, while the batch before
// goes out. A whole chunk is sealed as not the file's last, and again as
// the last should the read after it find the file's end.
PayloadStatus PayloadWriter::sealFile(const FileReads& reads,
                                      const std::function<bool()>& afterBatch) {
    const auto handOn = [&](Batch& batch) {
        if (!writeSealed(batch)) {
            return PayloadStatus::WriteFailed;
        }
        return afterBatch && !afterBatch() ? PayloadStatus::Stopped : PayloadStatus::Ok;
    };
    const auto queue = [&](Batch& batch, uint64_t at, uint64_t first) {
        batch.first = first;
        batch.sealing = true;
        batch.firstRead.store(false);
        pool_->queue(kBatch, [&batch, &reads, at](size_t i, ChaChaPoly& cipher) {
            const ptrdiff_t got =
                reads.read(at + i * kChunkSize, batch.plain.get() + i * kChunkSize, kChunkSize);
            batch.got[i] = got;
            if (i == 0) {
                batch.firstRead.store(true, std::memory_order_release);
            }
            if (got >= 0) {
                batch.sealChunkOf(i, size_t(got), size_t(got) < kChunkSize, cipher);
            }
        });
    };
    Batch* batch = &batches_[0];
    Batch* next = &batches_[1];
    Batch* ready = nullptr; // sealed, to go out
    uint64_t at = 0;
    queue(*batch, at, counter_);
    const auto status = [&] {
        for (;;) {
            const PayloadStatus before = ready ? handOn(*ready) : PayloadStatus::Ok;
            if (before != PayloadStatus::Ok) {
                return before;
            }
            const uint64_t nextAt = at + kBatchSize;
            queue(*next, nextAt, counter_ + kBatch);
            pool_->finishOldest();
            if (!measure(*batch, reads)) {
                return PayloadStatus::ReadFailed;
            }
            bool ended = batch->chunks < kBatch || batch->held < kBatchSize;
            if (!ended) {
                awaitFirstRead(next->firstRead);
                ended = next->got[0] == 0;
            }
            const size_t last = batch->chunks - 1;
            if (ended && size_t(batch->got[last]) == kChunkSize) {
                batch->sealChunkOf(last, kChunkSize, true, *tail_);
            }
            if (ended) {
                return handOn(*batch);
            }
            ready = batch;
            std::swap(batch, next);
            at = nextAt;
        }
    }();
    pool_->finish(); // the batch queued ahead reads through reads
    return status;
}

// The chunks read give the batch's plaintext and chunk count; a short one
// ends the file (an empty first one stands for an empty file), and what a
// read after it gave is not taken. False when a read failed.
bool PayloadWriter::measure(Batch& batch, const FileReads& reads) {
    batch.held = 0;
    batch.chunks = 0;
    for (const ptrdiff_t got : batch.got) {
        if (got < 0) {
            reads.counted(batch.held);
            return false;
        }
        batch.held += size_t(got);
        if (got > 0 || batch.chunks == 0) {
            ++batch.chunks;
        }
        if (size_t(got) < kChunkSize) {
            break;
        }
    }
    counter_ += batch.chunks;
    reads.counted(batch.held);
    return true;
}

PayloadStatus openPayload(const uint8_t fileKey[kFileKeySize], std::string prefix, ByteSource& in,
                          ByteSink& out, const std::function<bool()>& afterBatch,
                          uint64_t streamOffset, const FileReads* reads) {
    PrefixedSource source(std::move(prefix), in);
    uint8_t nonce[kPayloadNonceSize];
    const ptrdiff_t got = readFull(source, nonce, sizeof nonce);
    if (got < 0) {
        return PayloadStatus::ReadFailed;
    }
    if (size_t(got) < sizeof nonce) {
        return PayloadStatus::Damaged;
    }
    Key key;
    payloadKey(fileKey, nonce, key);
    PayloadOpener opener(source, out, afterBatch, key, streamOffset + kPayloadNonceSize);
    wipe(key, sizeof key);
    return reads ? opener.runFile(*reads, streamOffset + kPayloadNonceSize) : opener.run();
}

} // namespace age
