// The payload of an age file: a 16-byte nonce, then the plaintext in
// chunks of 64 KiB, each sealed with ChaCha20-Poly1305 under a key drawn
// from the file key and that nonce. Chunks are independent given their
// counter, so a batch of them is sealed or opened on several threads while
// the next batch is read; the bytes go out in order, and two batches are
// all that is held.
#pragma once

#include "age/chunk_pool.h"
#include "age/gcrypt_primitives.h"
#include "files/byte_io.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace age {

inline constexpr size_t kFileKeySize = 16;
inline constexpr size_t kPayloadNonceSize = 16;
inline constexpr size_t kChunkSize = size_t{64} << 10;
inline constexpr size_t kSealedChunkSize = kChunkSize + kTagSize;

// The payload key for a file key and payload nonce.
void payloadKey(const uint8_t fileKey[kFileKeySize], const uint8_t nonce[kPayloadNonceSize],
                uint8_t key[kKeySize]);

enum class PayloadStatus { Ok, Damaged, ReadFailed, WriteFailed, Stopped };

// A regular file read at its offsets, from any thread, so that the
// payload's threads read their own chunks: read as pread (the bytes read,
// 0 at the end, -1 on a failure); counted, on the calling thread after
// each batch, with the bytes read for it.
struct FileReads {
    std::function<ptrdiff_t(uint64_t offset, uint8_t* buffer, size_t size)> read;
    std::function<void(uint64_t size)> counted;
};

// Seals the plaintext written to it into out, the nonce first.
class PayloadWriter : public ByteSink {
  public:
    PayloadWriter(ByteSink& out, const uint8_t fileKey[kFileKeySize]);
    ~PayloadWriter() override;

    // Room at the end of the batch being filled, for a caller that reads
    // straight into it; empty once a write to out has failed.
    std::span<uint8_t> room();
    // The first size bytes of room() hold plaintext now.
    bool filled(size_t size);
    // Copies into room(), for plaintext that is already in memory.
    bool writeAll(const uint8_t* data, size_t size) override;
    // Seals what is held, the last chunk marked as such; false if any
    // write to out failed.
    bool finish();
    // All of a file from its start, sealed to the end, for a writer that
    // holds nothing yet: Ok, ReadFailed, WriteFailed, or Stopped once
    // afterBatch (called after each batch has gone out) gave false.
    PayloadStatus sealFile(const FileReads& reads, const std::function<bool()>& afterBatch);

  private:
    struct Batch;
    size_t prepare(Batch& batch, bool last);
    void seal(Batch& batch, bool last);
    bool writeSealed(Batch& batch);
    void sealTail(Batch& batch, bool lastOfFile);
    bool measure(Batch& batch, const FileReads& reads);
    bool drain(Batch& batch);
    Batch& other();

    ByteSink& out_;
    std::unique_ptr<ChunkPool> pool_;
    std::unique_ptr<ChaChaPoly> tail_; // this thread's, for a batch's waiting chunk
    std::unique_ptr<Batch[]> batches_;
    size_t filling_ = 0;
    uint64_t counter_ = 0;
    bool failed_ = false;
};

// Opens the payload that follows a verified header. prefix: payload bytes
// already read with the header. Plaintext reaches out only from chunks
// that verified; a damaged payload may have sent some before it is found
// out, so out must be dropped unless the result is Ok. afterBatch is
// called after each batch has gone out (for progress); false from it
// stops the run as Stopped. streamOffset: where the payload begins in
// in's file (the header's size), which places the reads in memory; with
// reads, the chunks after the nonce are read at their offsets in that file.
PayloadStatus openPayload(const uint8_t fileKey[kFileKeySize], std::string prefix, ByteSource& in,
                          ByteSink& out, const std::function<bool()>& afterBatch = {},
                          uint64_t streamOffset = 0, const FileReads* reads = nullptr);

} // namespace age
