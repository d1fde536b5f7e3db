/*
 * Converts between binary bytes and armored text, a line of 48 bytes or 64 characters at a time.
 * Reading pulls raw text into buffer_, cuts lines off it at at_, and hands out one line's decoded
 * bytes before it decodes the next. Writing gathers bytes in pending_ until they make whole lines,
 * then collects their text in text_ for the sink. The writer's finish() must come last, since it
 * encodes a short last line and adds the END line.
 */
#include "age/armor.h"

#include "age/base64.h"

#include <algorithm>
#include <cstring>

namespace age {

namespace {

constexpr size_t kColumns = 64;
constexpr size_t kLineBytes = 48;
// A line longer than this cannot belong to the armor.
constexpr size_t kMaxLine = 80;
// Both the size of the reader's requests and the amount of text at which the writer passes it on
// to its sink.
constexpr size_t kReadSize = size_t{64} << 10;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool ArmorReader::fail() {
    malformed_ = true;
    return false;
}

bool ArmorReader::fillSome() {
    if (sourceEnded_) {
        return false;
    }
    // Dropping the consumed text moves what follows it, so an index into buffer_ taken before this
    // call is no longer valid.
    buffer_.erase(0, at_);
    at_ = 0;
    const size_t old = buffer_.size();
    buffer_.resize(old + kReadSize);
    const ptrdiff_t got = in_.readSome(reinterpret_cast<uint8_t*>(buffer_.data() + old), kReadSize);
    buffer_.resize(old + size_t(std::max<ptrdiff_t>(got, 0)));
    if (got <= 0) {
        sourceEnded_ = true;
        // A negative count is a read error, not malformed armor; callers test readFailed_ to keep
        // the two apart.
        readFailed_ = got < 0;
    }
    return got > 0;
}

bool ArmorReader::nextLine(std::string& line) {
    for (;;) {
        const size_t end = buffer_.find('\n', at_);
        if (end != std::string::npos) {
            const size_t cut = end > at_ && buffer_[end - 1] == '\r' ? end - 1 : end;
            line.assign(buffer_, at_, cut - at_);
            at_ = end + 1;
            return true;
        }
        // Without this limit, input that has no line end would be buffered whole.
        if (buffer_.size() - at_ > kMaxLine) {
            return fail();
        }
        if (!fillSome()) {
            // The END line may lack its line end.
            if (readFailed_ || at_ == buffer_.size()) {
                return false;
            }
            line.assign(buffer_, at_);
            at_ = buffer_.size();
            return true;
        }
    }
}

bool ArmorReader::readBegin() {
    for (;;) {
        while (at_ < buffer_.size() && isSpace(buffer_[at_])) {
            ++at_;
        }
        if (at_ < buffer_.size() || !fillSome()) {
            break;
        }
    }
    std::string line;
    if (!nextLine(line)) {
        return readFailed_ ? false : fail();
    }
    if (line != kArmorBegin) {
        return fail();
    }
    state_ = State::Lines;
    return true;
}

// Decodes the next line into decoded_; false at the END line or on failure.
bool ArmorReader::decodeNext() {
    std::string line;
    if (!nextLine(line)) {
        return readFailed_ ? false : fail(); // no END line
    }
    if (line == kArmorEnd) {
        state_ = State::Ended;
        // The result arrives through malformed_ and readFailed_, which readSome tests together
        // with the state.
        checkTrailer();
        return false;
    }
    // Only the last line may be short or padded.
    if (lastLineSeen_ || line.empty() || line.size() > kColumns) {
        return fail();
    }
    // A line of 64 characters without padding gives 48 bytes and may be followed by another. With
    // "=" at its end it gives only 46 or 47, so it closes the data just as a shorter line does.
    lastLineSeen_ = line.size() < kColumns || line.back() == '=';
    auto bytes = base64Decode(line, true);
    if (!bytes || (!lastLineSeen_ && bytes->size() != kLineBytes)) {
        return fail();
    }
    decoded_ = std::move(*bytes);
    decodedAt_ = 0;
    return true;
}

// Nothing but whitespace after the END line.
bool ArmorReader::checkTrailer() {
    for (;;) {
        for (; at_ < buffer_.size(); ++at_) {
            if (!isSpace(buffer_[at_])) {
                return fail();
            }
        }
        if (!fillSome()) {
            return !readFailed_;
        }
    }
}

ptrdiff_t ArmorReader::readSome(uint8_t* buffer, size_t size) {
    if (state_ == State::Begin && !readBegin()) {
        return -1;
    }
    while (decodedAt_ == decoded_.size()) {
        if (state_ == State::Ended) {
            return 0;
        }
        if (!decodeNext()) {
            return state_ == State::Ended && !malformed_ && !readFailed_ ? 0 : -1;
        }
    }
    // One call gives at most one line's bytes; what does not fit waits at decodedAt_ for the next
    // call.
    const size_t take = std::min(size, decoded_.size() - decodedAt_);
    memcpy(buffer, decoded_.data() + decodedAt_, take);
    decodedAt_ += take;
    return ptrdiff_t(take);
}

ArmorWriter::ArmorWriter(ByteSink& out) : out_(out) {
    text_.append(kArmorBegin).append("\n");
}

bool ArmorWriter::flushLines(bool all) {
    size_t at = 0;
    for (; pending_.size() - at >= kLineBytes; at += kLineBytes) {
        text_.append(base64Encode(std::string_view(pending_).substr(at, kLineBytes), true));
        text_ += '\n';
    }
    pending_.erase(0, at);
    if (all && !pending_.empty()) {
        text_.append(base64Encode(pending_, true)).append("\n");
        pending_.clear();
    }
    if (all || text_.size() >= kReadSize) {
        // After a failure the sink is not called again, yet text_ is still cleared below so that
        // it cannot keep growing.
        failed_ =
            failed_ || !out_.writeAll(reinterpret_cast<const uint8_t*>(text_.data()), text_.size());
        text_.clear();
    }
    return !failed_;
}

bool ArmorWriter::writeAll(const uint8_t* data, size_t size) {
    pending_.append(reinterpret_cast<const char*>(data), size);
    return flushLines(false);
}

bool ArmorWriter::finish() {
    flushLines(false);
    // The tail must be encoded before the END line is appended. Of 100 bytes, two lines take 96,
    // and the last 4 become a line of 8 characters here.
    if (!pending_.empty()) {
        text_.append(base64Encode(pending_, true)).append("\n");
        pending_.clear();
    }
    text_.append(kArmorEnd).append("\n");
    return flushLines(true);
}

} // namespace age
