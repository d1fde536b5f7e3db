// Text-mode line ends done by hand, the same on every platform: reading
// turns CR LF into LF and stops at the first 0x1A; writing turns LF into
// CR LF. The bytes delivered never depend on how the buffers fall. The
// reader also tells a file whose text the .kry format cannot give back.
#pragma once

#include "crypto/secret_bytes.h"
#include "files/byte_io.h"
#include "kry/pieces.h"

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr size_t kTextBufferSize = size_t{1} << 20;

class TextReader {
  public:
    // bufferSize: the most bytes asked of the source per read (at least 1).
    explicit TextReader(ByteSource& source, size_t bufferSize = kTextBufferSize);

    // Fills dst with translated text; fewer than size bytes only at the end
    // of the text. A failing source read counts as the end of the file.
    // The source reads into a piece of the reader's own, small enough to
    // stay in the processor's cache, which is translated into dst.
    size_t read(uint8_t* dst, size_t size);

    // True once the file showed what decryption could not give back: a zero
    // byte in the text (decryption cuts a block there), or after the 0x1A
    // anything but more 0x1A (DOS pads a text so). The text ends there and
    // nothing more is read. Trailing 0x1A are all read to make sure.
    bool notText() const { return notText_; }

  private:
    ByteSource& source_;
    size_t bufferSize_;
    size_t pieceSize_;
    WipedBuffer piece_;
    size_t at_ = 0;   // the next byte of the piece to translate
    size_t have_ = 0; // the piece's end
    uint64_t read_ = 0;
    bool ended_ = false; // end of file, a failed read, a 0x1A or a zero seen
    bool notText_ = false;

    bool refill();
    bool restIsEndOfText();
};

class TextWriter {
  public:
    // bufferSize: bytes collected before they go to the sink (at least 1).
    explicit TextWriter(ByteSink& sink, size_t bufferSize = kTextBufferSize);
    // The same into the pieces a sink lends, which hold bufferSize + 1
    // bytes each: a CR LF always fits.
    TextWriter(PieceSink& pieces, size_t bufferSize);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // False once any write to the sink has failed; nothing more is written.
    bool write(const uint8_t* data, size_t size);
    // Hands on what is still buffered as the last piece; false if any
    // write failed.
    bool flush();

  private:
    class OwnPieces;

    std::unique_ptr<OwnPieces> own_; // the buffer for a plain sink
    PieceSink& pieces_;
    size_t bufferSize_;
    uint8_t* buffer_ = nullptr; // the piece being filled, once lent
    size_t used_ = 0;
    bool failed_ = false;

    bool pass(bool last);
};
