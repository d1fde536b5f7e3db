// The two byte-stream seams the text translation works over: a file, or
// memory in tests. One virtual call moves a whole buffer, never one byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer; 0 at end of file, negative on failure.
    virtual ptrdiff_t readSome(uint8_t* buffer, size_t size) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // All size bytes or false.
    virtual bool writeAll(const uint8_t* data, size_t size) = 0;
};

// Reads until size bytes are in or the source ends; -1 when a read fails.
inline ptrdiff_t readFull(ByteSource& in, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ptrdiff_t got = in.readSome(buffer + done, size - done);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += size_t(got);
    }
    return ptrdiff_t(done);
}

// Gives back bytes already read from a source (a look-ahead), then the
// source's own.
class PrefixedSource : public ByteSource {
  public:
    PrefixedSource(std::string prefix, ByteSource& in) : prefix_(std::move(prefix)), in_(in) {}

    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        if (at_ == prefix_.size()) {
            return in_.readSome(buffer, size);
        }
        const size_t take = std::min(size, prefix_.size() - at_);
        memcpy(buffer, prefix_.data() + at_, take);
        at_ += take;
        return ptrdiff_t(take);
    }

  private:
    std::string prefix_;
    size_t at_ = 0;
    ByteSource& in_;
};
