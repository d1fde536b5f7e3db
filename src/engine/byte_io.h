// The two byte-stream seams the text translation works over: a file, or
// memory in tests. One virtual call moves a whole buffer, never one byte.
#pragma once

#include <cstddef>
#include <cstdint>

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
