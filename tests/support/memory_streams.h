// In-memory byte source and sink for the text-mode tests: the source hands
// out at most `chunk` bytes per call and can fail after a set number.
#pragma once

#include "files/byte_io.h"

#include <algorithm>
#include <cstring>
#include <string>

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string data, size_t chunk = SIZE_MAX, size_t failAfter = SIZE_MAX)
        : data_(std::move(data)), chunk_(chunk), failAfter_(failAfter) {}

    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        ++calls;
        if (pos_ >= failAfter_) {
            return -1;
        }
        const size_t n = std::min({size, chunk_, data_.size() - pos_, failAfter_ - pos_});
        memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        return static_cast<ptrdiff_t>(n);
    }

    size_t delivered() const { return pos_; }
    size_t calls = 0;

  private:
    std::string data_;
    size_t chunk_;
    size_t failAfter_;
    size_t pos_ = 0;
};

class MemorySink : public ByteSink {
  public:
    explicit MemorySink(size_t failAt = SIZE_MAX) : failAt_(failAt) {}

    bool writeAll(const uint8_t* data, size_t size) override {
        if (bytes.size() + size > failAt_) {
            return false;
        }
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

    std::string bytes;

  private:
    size_t failAt_;
};
