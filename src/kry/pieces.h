// An output that goes out in pieces the writer fills in place: the .kry
// engines read, translate and encipher one piece while the system writes
// the one before, on a second thread.
#pragma once

#include "crypto/secret_bytes.h"
#include "files/byte_io.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// A sink that lends the buffer to fill, so that nothing is copied on the
// way out.
class PieceSink {
  public:
    virtual ~PieceSink() = default;
    // Room for the next piece: the piece size the sink was made with.
    virtual uint8_t* piece() = 0;
    // The first size bytes of piece() go out; last: no piece follows. False
    // once a write is known to have failed.
    virtual bool put(size_t size, bool last) = 0;
};

// Whether the pieces may go out on a second thread. The tests compare the
// two ways.
enum class PieceThreads : uint8_t { Second, Caller };

// How an engine cuts its output: pieces of about size bytes, and the
// thread they go out on. The tests try small pieces and both threads.
struct PieceShape {
    size_t size = size_t{1} << 20;
    PieceThreads threads = PieceThreads::Second;
};

// The pieces written to a sink in the order put. With a second thread the
// caller fills the next piece while the last ones are written; a run of
// one piece, or one the system refuses a thread, writes on the caller's
// thread. A failed write skips the rest.
class PieceWriter : public PieceSink {
  public:
    PieceWriter(ByteSink& sink, size_t pieceSize, PieceThreads threads = PieceThreads::Second);
    ~PieceWriter() override; // drops what is not yet written
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    uint8_t* piece() override;
    bool put(size_t size, bool last) override;

    // Waits until every piece put is written (or skipped after a failure).
    void finish();
    // The pieces put so far.
    size_t count() const { return put_; }
    // After finish: whether the write of one of the first `pieces` failed.
    bool failedAmong(size_t pieces) const { return failedAt_ < pieces; }

  private:
    static constexpr size_t kPieces = 4; // in flight, the one being filled among them

    void serve();
    bool writeOut(const uint8_t* data, size_t size);
    bool startThread();
    void stopThread(bool drop);

    ByteSink& sink_;
    size_t pieceSize_;
    bool threaded_;
    std::unique_ptr<WipedBuffer> buffers_[kPieces]; // made when first used
    size_t sizes_[kPieces] = {};

    std::mutex mutex_;
    std::condition_variable work_;  // a piece put, or the end
    std::condition_variable freed_; // a piece written
    size_t put_ = 0;                // pieces put
    size_t done_ = 0;               // pieces written or skipped
    size_t failedAt_ = SIZE_MAX;    // the first piece whose write failed
    bool stopping_ = false;
    bool dropping_ = false;
    std::thread thread_;
};
