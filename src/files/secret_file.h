// A small secret file (a key file, a recipients file) read whole into
// memory that is wiped, and secret bytes read back as a stream.
#pragma once

#include "crypto/byte_string.h"
#include "crypto/secret_bytes.h"
#include "files/byte_io.h"
#include "files/file_failure.h"

// Gathers what is written in wiped memory.
class SecretSink : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override;
    SecretBytes bytes;
};

// Reads bytes, which must outlive it.
class SecretSource : public ByteSource {
  public:
    explicit SecretSource(const SecretBytes& bytes) : bytes_(bytes) {}
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override;

  private:
    const SecretBytes& bytes_;
    size_t at_ = 0;
};

// Appends the whole of the file (standardInput: of standard input, name
// unused) to text; the failed call, never empty, when it cannot be read,
// with what was read before it left in text.
FileCause readWholeFile(const ByteString& name, SecretBytes& text, bool standardInput = false);
