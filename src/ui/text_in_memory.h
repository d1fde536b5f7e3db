// A decrypted text kept in memory only, for the viewer: never on disk, its
// bytes wiped when it goes. Up to a capacity; a text beyond it is refused
// as it comes (the run then ends as a failed write).
#pragma once

#include "crypto/secret_bytes.h"
#include "files/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

class TextInMemory : public ByteSink {
  public:
    explicit TextInMemory(size_t capacity) : capacity_(capacity) {}

    bool writeAll(const uint8_t* data, size_t size) override {
        if (size > capacity_ - bytes_.size()) {
            tooLarge_ = true;
            return false;
        }
        bytes_.append(std::string_view(reinterpret_cast<const char*>(data), size));
        return true;
    }

    std::string_view view() const { return bytes_.view(); }
    // True when the text would have gone beyond the capacity.
    bool tooLarge() const { return tooLarge_; }

  private:
    const size_t capacity_;
    SecretBytes bytes_;
    bool tooLarge_ = false;
};

} // namespace ui
