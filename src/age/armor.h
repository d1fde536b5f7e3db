// The armored (PEM) form of an age file: the binary file in padded base64,
// lines of 64 characters, between a BEGIN and an END line.
#pragma once

#include "files/byte_io.h"

#include <string>
#include <string_view>

namespace age {

inline constexpr std::string_view kArmorBegin = "-----BEGIN AGE ENCRYPTED FILE-----";
inline constexpr std::string_view kArmorEnd = "-----END AGE ENCRYPTED FILE-----";

// The binary file inside an armored one. Whitespace may come before the
// BEGIN line and after the END line; lines may end in LF or CR LF.
class ArmorReader : public ByteSource {
  public:
    explicit ArmorReader(ByteSource& in) : in_(in) {}

    // Negative when the source fails or the armor is malformed (see malformed()).
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override;
    bool malformed() const { return malformed_; }

  private:
    enum class State { Begin, Lines, Ended };

    // The next line without its line end; false at the source's end or failure.
    bool nextLine(std::string& line);
    bool fillSome();
    bool fail();
    bool readBegin();
    bool decodeNext();
    bool checkTrailer();

    ByteSource& in_;
    std::string buffer_;
    size_t at_ = 0;
    bool sourceEnded_ = false;
    bool readFailed_ = false;
    bool malformed_ = false;
    State state_ = State::Begin;
    bool lastLineSeen_ = false;
    std::string decoded_;
    size_t decodedAt_ = 0;
};

// Armors what is written to it; finish() ends the last line and the armor.
class ArmorWriter : public ByteSink {
  public:
    explicit ArmorWriter(ByteSink& out);

    bool writeAll(const uint8_t* data, size_t size) override;
    bool finish();

  private:
    bool flushLines(bool all);

    ByteSink& out_;
    std::string pending_; // bytes not yet encoded, fewer than a line's worth once flushed
    std::string text_;
    bool failed_ = false;
};

} // namespace age
