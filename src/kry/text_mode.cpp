#include "kry/text_mode.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The translations look at a lane of 16 bytes at a time with SSE2, which
// every x86-64 has and the 32-bit Windows build's systems have too; other
// processors take the plain loops.
#if defined(__SSE2__) || (defined(__i386__) && defined(__GNUC__))
#include <emmintrin.h>
#define ZUNO_TEXT_LANES 1
#if defined(__i386__)
// 32-bit Windows keeps the stack 4-byte aligned; SSE2 spills want 16.
#define ZUNO_LANES_TARGET __attribute__((target("sse2"), force_align_arg_pointer))
#else
#define ZUNO_LANES_TARGET
#endif
#endif

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;
// The reader's piece: read and translated while it is still in the cache.
constexpr size_t kPieceSize = size_t{128} << 10;
// Reads land at the offset within a cache line that the file's bytes have
// in the page cache: where the two differ by a little, the kernel's copy
// runs at a quarter of its speed on some processors.
constexpr size_t kLine = 64;
// The rest of a file after its 0x1A is only checked, never kept.
constexpr size_t kRestBufferSize = size_t{64} << 10;

struct Moved {
    size_t taken;
    size_t given;
};

// Copies from[0, size) to `to`, dropping each CR that a LF follows, while
// both last. A CR in from's last place stays there unless atEnd: the next
// byte decides it.
#if ZUNO_TEXT_LANES
ZUNO_LANES_TARGET
#endif
Moved dropCrBeforeLf(const uint8_t* from, size_t size, uint8_t* to, size_t room, bool atEnd) {
    size_t i = 0;
    size_t o = 0;
#if ZUNO_TEXT_LANES
    constexpr size_t kLane = 16;
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
    // A lane with one CR LF at most (lines are longer than a lane) without
    // a branch: stored whole, then again from the byte after the CR where
    // the CR stood. Bytes stored past the lane's end are stored over by
    // the next lane. Two line ends in a lane take the first one alone.
    while (i + 2 * kLane < size && o + 2 * kLane <= room) {
        const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 1));
        const auto drops = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(lane, cr), _mm_cmpeq_epi8(after, lf))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), lane);
        const auto at = static_cast<size_t>(std::countr_zero(drops | (1u << kLane)));
        if ((drops & (drops - 1)) != 0) {
            o += at;
            i += at + 1;
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + at + 1)));
        o += kLane - (drops != 0 ? 1 : 0);
        i += kLane;
    }
    // Whole lanes, while a byte after the lane is there to look at.
    while (i + kLane < size && o + kLane <= room) {
        const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), lane);
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lane, cr)));
        if (hits == 0) {
            i += kLane;
            o += kLane;
            continue;
        }
        // The bytes before the first CR are in place, and the CR after them
        // counts unless a LF follows.
        const auto at = static_cast<size_t>(std::countr_zero(hits));
        o += at + (from[i + at + 1] == kLf ? 0 : 1);
        i += at + 1;
    }
#endif
    while (i < size && o < room) {
        const uint8_t byte = from[i];
        if (byte == kCr) {
            if (i + 1 == size && !atEnd) {
                break;
            }
            if (i + 1 < size && from[i + 1] == kLf) {
                ++i;
                continue;
            }
        }
        to[o++] = byte;
        ++i;
    }
    return {i, o};
}

// Copies from[0, size) to `to`, each LF as CR LF, while from lasts and
// fewer than room bytes are given; `to` holds room + 1, so that a CR LF
// always fits.
#if ZUNO_TEXT_LANES
ZUNO_LANES_TARGET
#endif
Moved addCrBeforeLf(const uint8_t* from, size_t size, uint8_t* to, size_t room) {
    size_t i = 0;
    size_t o = 0;
#if ZUNO_TEXT_LANES
    constexpr size_t kLane = 16;
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
    // A lane with one LF at most without a branch, as above: stored whole,
    // then again from the LF one place on, the CR put before it.
    while (i + 2 * kLane <= size && o + 2 * kLane <= room) {
        const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lane, lf)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), lane);
        const auto at = static_cast<size_t>(std::countr_zero(hits | (1u << kLane)));
        if ((hits & (hits - 1)) != 0) {
            to[o + at] = kCr;
            to[o + at + 1] = kLf;
            o += at + 2;
            i += at + 1;
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o + at + 1),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + at)));
        to[o + at] = kCr;
        o += kLane + (hits != 0 ? 1 : 0);
        i += kLane;
    }
    while (i + kLane <= size && o + kLane <= room) {
        const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), lane);
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lane, lf)));
        if (hits == 0) {
            i += kLane;
            o += kLane;
            continue;
        }
        const auto at = static_cast<size_t>(std::countr_zero(hits));
        to[o + at] = kCr;
        to[o + at + 1] = kLf;
        o += at + 2;
        i += at + 1;
    }
#endif
    while (i < size && o < room) {
        if (from[i] == kLf) {
            to[o++] = kCr;
        }
        to[o++] = from[i++];
    }
    return {i, o};
}

// Length of the text before the first 0x1A or zero byte in from[0, size):
// the one ends the text, the other the .kry format cannot give back. Two
// passes of the library's memchr outrun one lane scan for both bytes.
size_t textBefore(const uint8_t* from, size_t size) {
    const void* end = memchr(from, kEndOfText, size);
    const size_t text = end ? size_t(static_cast<const uint8_t*>(end) - from) : size;
    const void* zero = memchr(from, 0, text);
    return zero ? size_t(static_cast<const uint8_t*>(zero) - from) : text;
}

bool onlyEndOfText(const uint8_t* from, size_t size) {
    return std::all_of(from, from + size, [](uint8_t byte) { return byte == kEndOfText; });
}

} // namespace

TextReader::TextReader(ByteSource& source, size_t bufferSize)
    : source_(source), bufferSize_(std::max<size_t>(bufferSize, 1)),
      pieceSize_(std::min(bufferSize_, kPieceSize)), piece_(pieceSize_ + 3 * kLine) {}

// Reads the next piece behind what is left of the last one (at most the CR
// that waits for its next byte). Stops short of a 0x1A, which ends the
// text, and of a zero byte, which ends what the .kry format can hold.
// False once nothing is left.
bool TextReader::refill() {
    if (ended_) {
        return false;
    }
    const size_t left = have_ - at_;
    const auto address = reinterpret_cast<uintptr_t>(piece_.get());
    const size_t start = (kLine - address % kLine) + kLine + size_t(read_ % kLine);
    if (left > 0) {
        piece_[start - 1] = piece_[at_];
    }
    at_ = start - left;
    have_ = start;
    uint8_t* const into = piece_.get() + start;
    const ptrdiff_t got = source_.readSome(into, pieceSize_);
    if (got <= 0) {
        ended_ = true;
        return left > 0;
    }
    const size_t filled = size_t(got);
    read_ += filled;
    const size_t text = textBefore(into, filled);
    if (text < filled) {
        ended_ = true;
        // The bytes after a 0x1A in this read count as much as the rest.
        notText_ = into[text] == 0 || !onlyEndOfText(into + text + 1, filled - text - 1) ||
                   !restIsEndOfText();
    }
    have_ = start + text;
    return true;
}

// Reads what follows a 0x1A until a byte other than 0x1A shows. A failing
// read ends it as the end of the file does; the caller sees the failure.
bool TextReader::restIsEndOfText() {
    const size_t size = std::min(bufferSize_, kRestBufferSize);
    const WipedBuffer piece(size);
    for (;;) {
        const ptrdiff_t got = source_.readSome(piece.get(), size);
        if (got <= 0) {
            return true;
        }
        if (!onlyEndOfText(piece.get(), size_t(got))) {
            return false;
        }
    }
}

size_t TextReader::read(uint8_t* dst, size_t size) {
    size_t done = 0;
    while (done < size) {
        const Moved moved =
            dropCrBeforeLf(piece_.get() + at_, have_ - at_, dst + done, size - done, ended_);
        at_ += moved.taken;
        done += moved.given;
        // Unless dst is full, the piece is used up but for a CR that waits.
        if (done == size || !refill()) {
            break;
        }
    }
    return done;
}

// A plain sink's one buffer, written out whole each time.
class TextWriter::OwnPieces : public PieceSink {
  public:
    OwnPieces(ByteSink& sink, size_t size) : sink_(sink), buffer_(size) {}
    uint8_t* piece() override { return buffer_.get(); }
    bool put(size_t size, bool) override { return sink_.writeAll(buffer_.get(), size); }

  private:
    ByteSink& sink_;
    WipedBuffer buffer_;
};

TextWriter::TextWriter(ByteSink& sink, size_t bufferSize)
    : own_(std::make_unique<OwnPieces>(sink, std::max<size_t>(bufferSize, 1) + 1)), pieces_(*own_),
      bufferSize_(std::max<size_t>(bufferSize, 1)) {}

TextWriter::TextWriter(PieceSink& pieces, size_t bufferSize)
    : pieces_(pieces), bufferSize_(std::max<size_t>(bufferSize, 1)) {}

TextWriter::~TextWriter() = default;

bool TextWriter::write(const uint8_t* data, size_t size) {
    while (size > 0 && !failed_) {
        if (used_ >= bufferSize_ && !pass(false)) {
            break;
        }
        if (buffer_ == nullptr) {
            buffer_ = pieces_.piece();
        }
        const Moved moved = addCrBeforeLf(data, size, buffer_ + used_, bufferSize_ - used_);
        used_ += moved.given;
        data += moved.taken;
        size -= moved.taken;
    }
    return !failed_;
}

bool TextWriter::flush() {
    return pass(true);
}

bool TextWriter::pass(bool last) {
    if (!failed_ && used_ > 0) {
        failed_ = !pieces_.put(used_, last);
        buffer_ = nullptr;
    }
    used_ = 0;
    return !failed_;
}
