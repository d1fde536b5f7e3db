/*
 * Passes filled buffers to the sink through a ring of four slots. The caller fills the slot for
 * put_ and put hands it over; serve writes the slot for done_ and frees it. finish joins the
 * thread, so failedAmong is settled only after it.
 */
#include "kry/pieces.h"

#include <algorithm>
#include <exception>
#include <system_error>

PieceWriter::PieceWriter(ByteSink& sink, size_t pieceSize, PieceThreads threads)
    : sink_(sink), pieceSize_(std::max<size_t>(pieceSize, 1)),
      threaded_(threads == PieceThreads::Second) {}

PieceWriter::~PieceWriter() {
    stopThread(true);
}

uint8_t* PieceWriter::piece() {
    const size_t slot = put_ % kPieces;
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        // With put_ 5 and done_ 1, slot 1 still holds piece 1, so this waits until done_ is 2.
        freed_.wait(lock, [&] { return put_ - done_ < kPieces; });
    }
    if (!buffers_[slot]) {
        buffers_[slot] = std::make_unique<WipedBuffer>(pieceSize_);
    }
    return buffers_[slot]->get();
}

bool PieceWriter::put(size_t size, bool last) {
    const size_t slot = put_ % kPieces;
    // A single piece is not worth a thread.
    if (!thread_.joinable() && (last || !threaded_ || !startThread())) {
        if (failedAt_ == SIZE_MAX && !sink_.writeAll(buffers_[slot]->get(), size)) {
            failedAt_ = put_;
        }
        ++put_;
        ++done_;
        return failedAt_ == SIZE_MAX;
    }
    const std::lock_guard lock(mutex_);
    sizes_[slot] = size;
    ++put_;
    work_.notify_one();
    return failedAt_ == SIZE_MAX;
}

void PieceWriter::finish() {
    stopThread(false);
}

bool PieceWriter::startThread() {
    try {
        thread_ = std::thread([this] { serve(); });
        return true;
    } catch (const std::system_error&) {
        // Later pieces then go out on the caller's thread without another try.
        threaded_ = false;
        return false;
    }
}

void PieceWriter::stopThread(bool drop) {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so serve cannot miss it between its test and its wait.
        stopping_ = true;
        dropping_ = drop;
        work_.notify_one();
    }
    thread_.join();
}

// On the thread, a sink that throws (out of memory) has failed to write.
bool PieceWriter::writeOut(const uint8_t* data, size_t size) {
    // An exception that left the thread would end the process.
    try {
        return sink_.writeAll(data, size);
    } catch (const std::exception&) {
        return false;
    }
}

// Writes the pieces in the order put until told to stop with none left.
void PieceWriter::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return done_ < put_ || stopping_; });
        // Pieces still waiting come first, so finish loses none.
        if (done_ == put_) {
            return;
        }
        const size_t index = done_;
        const size_t slot = index % kPieces;
        const size_t size = sizes_[slot];
        const bool skip = dropping_ || failedAt_ != SIZE_MAX;
        // Unlocked during the write, so put can go on; the slot is not reused until done_ moves.
        lock.unlock();
        const bool written = skip || writeOut(buffers_[slot]->get(), size);
        lock.lock();
        if (!written) {
            failedAt_ = index;
        }
        ++done_;
        freed_.notify_one();
    }
}
