// The SSH wire encoding (RFC 4251, section 5) that ssh keys and OpenSSH's
// key files are made of: big-endian 32-bit lengths, strings, mpints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace age {

// Reads from the front of a buffer; every read fails once one has, so a
// parser checks ok() once after a run of reads.
class WireReader {
  public:
    explicit WireReader(std::string_view data) : rest_(data) {}

    uint32_t u32();
    std::string_view string();
    // A non-negative mpint, without its leading zero bytes; a negative one
    // fails the reader.
    std::string_view mpint();
    // n raw bytes.
    std::string_view bytes(size_t n);

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && rest_.empty(); }
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

void putU32(std::string& out, uint32_t value);
void putString(std::string& out, std::string_view value);
// value: big-endian magnitude without leading zeros.
void putMpint(std::string& out, std::string_view value);

} // namespace age
