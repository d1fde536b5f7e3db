#include "engine/text_mode.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;
// The rest of a file after its 0x1A is only checked, never kept.
constexpr size_t kRestBufferSize = size_t{64} << 10;

// Lines are short, so a call to memchr per line costs more than the line:
// the scans below look at one lane of bytes at a time, inline.
#if defined(__SSE2__)
constexpr size_t kLane = 16;

// Position of the first byte in the lane equal to value, or kLane.
inline size_t firstInLane(const uint8_t* lane, uint8_t value) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane));
    const auto hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)))));
    return hits == 0 ? kLane : size_t(std::countr_zero(hits));
}
#else
constexpr size_t kLane = 8;

inline size_t firstInLane(const uint8_t* lane, uint8_t value) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    uint64_t word;
    memcpy(&word, lane, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    // High bit set in each zero byte of x; the lowest one is exact.
    const uint64_t x = word ^ (ones * value);
    const uint64_t hits = (x - ones) & ~x & (ones << 7);
    return hits == 0 ? kLane : size_t(std::countr_zero(hits)) / 8;
}
#endif

// Copies one lane; to may lie below from within the same buffer, as long
// as the lanes do not overlap.
inline void moveLane(uint8_t* to, const uint8_t* from) {
    uint8_t lane[kLane];
    memcpy(lane, from, kLane);
    memcpy(to, lane, kLane);
}

// Length of the run before the first value in from[0, size). With kCopy
// the run is copied to `to` in whole lanes, which may go past the run but
// not past size: `to` needs room for size bytes and, in the same buffer,
// must lie at least a lane below from.
template <bool kCopy>
size_t runBefore(uint8_t value, const uint8_t* from, size_t size, uint8_t* to = nullptr) {
    size_t at = 0;
    for (; at + kLane <= size; at += kLane) {
        if constexpr (kCopy) {
            moveLane(to + at, from + at);
        }
        const size_t hit = firstInLane(from + at, value);
        if (hit < kLane) {
            return at + hit;
        }
    }
    const auto* found = static_cast<const uint8_t*>(memchr(from + at, value, size - at));
    const size_t end = found ? size_t(found - from) : size;
    if constexpr (kCopy) {
        memmove(to + at, from + at, end - at);
    }
    return end;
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

// Moves the run before the next CR down from `from` to `to` in one buffer.
size_t moveRunDown(uint8_t* text, size_t to, size_t from, size_t size) {
    if (to == from) {
        return runBefore<false>(kCr, text + from, size - from); // nothing to move
    }
    if (from - to >= kLane) {
        return runBefore<true>(kCr, text + from, size - from, text + to);
    }
    // Whole lanes would land on bytes not read yet; only near a buffer's start.
    const size_t run = runBefore<false>(kCr, text + from, size - from);
    memmove(text + to, text + from, run);
    return run;
}

// Drops each CR that a LF follows, in place; returns the new length.
// A CR in the last place stays: the caller holds back one it cannot decide.
size_t dropCrBeforeLf(uint8_t* text, size_t size) {
    size_t from = 0;
    size_t to = 0;
    while (from < size) {
        const size_t run = moveRunDown(text, to, from, size);
        from += run;
        to += run;
        if (from == size) {
            break;
        }
        if (from + 1 == size || text[from + 1] != kLf) {
            text[to++] = kCr;
        }
        ++from;
    }
    return to;
}

} // namespace

TextReader::TextReader(ByteSource& source, size_t bufferSize)
    : source_(source), bufferSize_(std::max<size_t>(bufferSize, 1)) {}

// One source read into dst; stops short of a 0x1A, which ends the text,
// and of a zero byte, which ends what the .kry format can hold.
size_t TextReader::fetch(uint8_t* dst, size_t size) {
    const ptrdiff_t got = source_.readSome(dst, std::min(size, bufferSize_));
    if (got <= 0) {
        ended_ = true;
        return 0;
    }
    const size_t filled = size_t(got);
    const size_t text = textBefore(dst, filled);
    if (text < filled) {
        ended_ = true;
        // The bytes after a 0x1A in this read count as much as the rest.
        notText_ = dst[text] == 0 || !onlyEndOfText(dst + text + 1, filled - text - 1) ||
                   !restIsEndOfText();
    }
    return text;
}

// Reads what follows a 0x1A until a byte other than 0x1A shows. A failing
// read ends it as the end of the file does; the caller sees the failure.
bool TextReader::restIsEndOfText() {
    const size_t size = std::min(bufferSize_, kRestBufferSize);
    const std::unique_ptr<uint8_t[]> piece(new uint8_t[size]);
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
        uint8_t* const at = dst + done;
        size_t have = 0;
        if (hasHeld_) {
            at[have++] = held_;
            hasHeld_ = false;
        }
        if (!ended_ && have < size - done) {
            have += fetch(at + have, size - done - have);
        }
        if (have == 0) {
            break;
        }
        if (!ended_ && at[have - 1] == kCr) {
            if (have > 1 || done + 1 < size) {
                hasHeld_ = true; // the next read tells whether a LF follows
                held_ = kCr;
                --have;
            } else {
                // No room to read into: look at the next byte on the side.
                uint8_t next = 0;
                const bool more = fetch(&next, 1) == 1;
                at[0] = more && next == kLf ? kLf : kCr;
                hasHeld_ = more && next != kLf;
                held_ = next;
                ++done;
                continue;
            }
        }
        done += dropCrBeforeLf(at, have);
    }
    return done;
}

TextWriter::TextWriter(ByteSink& sink, size_t bufferSize)
    : sink_(sink), bufferSize_(std::max<size_t>(bufferSize, 1)),
      buffer_(new uint8_t[bufferSize_ + 1]) {}

bool TextWriter::write(const uint8_t* data, size_t size) {
    while (size > 0 && !failed_) {
        if (used_ >= bufferSize_ && !flush()) {
            break;
        }
        // A run ends before bufferSize_, so its CR LF fits in the spare byte.
        const size_t scan = std::min(size, bufferSize_ - used_);
        const size_t run = runBefore<true>(kLf, data, scan, buffer_.get() + used_);
        used_ += run;
        data += run;
        size -= run;
        if (run < scan) {
            buffer_[used_++] = kCr;
            buffer_[used_++] = kLf;
            ++data;
            --size;
        }
    }
    return !failed_;
}

bool TextWriter::flush() {
    if (!failed_ && used_ > 0) {
        failed_ = !sink_.writeAll(buffer_.get(), used_);
    }
    used_ = 0;
    return !failed_;
}
