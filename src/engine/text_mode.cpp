#include "text_mode.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;
} // namespace

TextReader::TextReader(ByteSource& source, size_t bufferSize)
    : source_(source), bufferSize_(std::max<size_t>(bufferSize, 1)),
      buffer_(new uint8_t[bufferSize_ + 1]) {}

// Keeps an unread CR at the front so that a CR LF split by the source's
// reads is still seen as one pair.
bool TextReader::refill() {
    if (sourceDone_) {
        return false;
    }
    const size_t kept = end_ - pos_;
    if (kept > 0) {
        buffer_[0] = buffer_[pos_];
    }
    pos_ = 0;
    end_ = kept;
    const ptrdiff_t got = source_.readSome(buffer_.get() + kept, bufferSize_);
    if (got <= 0) {
        sourceDone_ = true;
        return false;
    }
    uint8_t* fresh = buffer_.get() + kept;
    if (auto* stop = static_cast<uint8_t*>(memchr(fresh, kEndOfText, size_t(got)))) {
        sourceDone_ = true;
        end_ = kept + size_t(stop - fresh);
    } else {
        end_ = kept + size_t(got);
    }
    return true;
}

size_t TextReader::read(uint8_t* dst, size_t size) {
    size_t done = 0;
    while (done < size) {
        if (pos_ == end_ && !refill() && pos_ == end_) {
            break;
        }
        const uint8_t* from = buffer_.get() + pos_;
        const size_t avail = std::min(end_ - pos_, size - done);
        const auto* cr = static_cast<const uint8_t*>(memchr(from, kCr, avail));
        const size_t run = cr ? size_t(cr - from) : avail;
        memcpy(dst + done, from, run);
        done += run;
        pos_ += run;
        if (!cr) {
            continue;
        }
        if (pos_ + 1 == end_ && refill()) {
            continue; // the CR now stands first, with its successor after it
        }
        if (pos_ + 1 < end_ && buffer_[pos_ + 1] == kLf) {
            dst[done++] = kLf;
            pos_ += 2;
        } else {
            dst[done++] = kCr;
            pos_ += 1;
        }
    }
    return done;
}

TextWriter::TextWriter(ByteSink& sink, size_t bufferSize)
    : sink_(sink), bufferSize_(std::max<size_t>(bufferSize, 1)),
      buffer_(new uint8_t[bufferSize_ + 1]) {}

bool TextWriter::write(const uint8_t* data, size_t size) {
    while (size > 0 && !failed_) {
        if (used_ >= bufferSize_ && !flush()) {
            break;
        }
        const size_t room = bufferSize_ - used_;
        const size_t scan = std::min(size, room);
        const auto* lf = static_cast<const uint8_t*>(memchr(data, kLf, scan));
        const size_t run = lf ? size_t(lf - data) : scan;
        memcpy(buffer_.get() + used_, data, run);
        used_ += run;
        data += run;
        size -= run;
        if (lf) {
            buffer_[used_++] = kCr; // used_ < bufferSize_ here, so both fit
            buffer_[used_++] = kLf;
            ++data;
            --size;
        }
    }
    return !failed_;
}

bool TextWriter::flush() {
    if (!failed_ && used_ > 0) {
        failed_ = !sink_.writeAll(buffer_.get(), used_);
    }
    used_ = 0;
    return !failed_;
}
