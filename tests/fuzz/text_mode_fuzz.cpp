// The text-mode reader and writer against the plain byte-by-byte model,
// byte for byte, with buffer sizes, read and write portions and an
// optional failing source or sink all taken from the fuzz input. The
// reader must also tell a file that .kry cannot hold, as the model does.
#include "kry/text_mode.h"
#include "support/reference_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) {
        abort();
    }
}

// Portion sizes cycled through; 0 stands for "as much as asked".
struct Pattern {
    std::array<size_t, 4> sizes{};
    size_t next_ = 0;

    explicit Pattern(FuzzedDataProvider& fuzz, size_t most) {
        for (size_t& s : sizes) {
            s = fuzz.ConsumeIntegralInRange<size_t>(0, most);
        }
    }
    size_t take(size_t asked) {
        const size_t s = sizes[next_++ % sizes.size()];
        return s == 0 ? asked : std::min(s, asked);
    }
};

// A file whose reads return uneven portions, failing from byte failAt on.
class PortionSource : public ByteSource {
  public:
    PortionSource(const ByteString& data, Pattern portions, size_t failAt)
        : data_(data), portions_(portions), failAt_(failAt) {}

    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        if (pos_ >= failAt_ && pos_ < data_.size()) {
            return -1;
        }
        const size_t n = std::min({portions_.take(size), data_.size() - pos_, failAt_ - pos_});
        std::copy_n(data_.data() + pos_, n, buffer);
        pos_ += n;
        return ptrdiff_t(n);
    }

  private:
    const ByteString& data_;
    Pattern portions_;
    size_t failAt_;
    size_t pos_ = 0;
};

// Keeps what it is given; refuses any write that would pass failAt bytes.
class LimitedSink : public ByteSink {
  public:
    explicit LimitedSink(size_t failAt) : failAt_(failAt) {}

    bool writeAll(const uint8_t* data, size_t size) override {
        require(size > 0);
        if (kept.size() + size > failAt_) {
            return false;
        }
        kept.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

    ByteString kept;

  private:
    size_t failAt_;
};

// Parameters come from the end of the input (FuzzedDataProvider takes
// integers from there), the bytes to translate are the rest.
size_t failPoint(FuzzedDataProvider& fuzz) {
    return fuzz.ConsumeBool() ? fuzz.ConsumeIntegral<uint16_t>() : SIZE_MAX;
}

void checkReader(FuzzedDataProvider& fuzz) {
    const size_t bufferSize = fuzz.ConsumeIntegralInRange<size_t>(1, 8192);
    Pattern portions(fuzz, 9000);
    Pattern requests(fuzz, 20000);
    const size_t wantFail = failPoint(fuzz);
    const ByteString file = fuzz.ConsumeRemainingBytesAsString();
    const size_t failAt = std::min(wantFail, file.size());
    PortionSource source(file, portions, failAt);
    TextReader reader(source, bufferSize);

    ByteString got;
    std::vector<uint8_t> dst(20000);
    for (;;) {
        const size_t asked = requests.take(dst.size());
        const size_t n = reader.read(dst.data(), asked);
        got.append(reinterpret_cast<const char*>(dst.data()), n);
        if (n < asked) {
            break;
        }
    }
    require(reader.read(dst.data(), dst.size()) == 0); // the end stays the end
    // A failing read ends the file for the reader; its caller sees the failure.
    const ByteString seen = file.substr(0, failAt);
    require(got == model::readerText(seen));
    require(reader.notText() == !model::kryCanHold(seen));
}

void checkWriter(FuzzedDataProvider& fuzz) {
    const size_t bufferSize = fuzz.ConsumeIntegralInRange<size_t>(1, 8192);
    Pattern portions(fuzz, 9000);
    const size_t wantFail = failPoint(fuzz);
    const ByteString text = fuzz.ConsumeRemainingBytesAsString();
    const ByteString expected = model::textWrite(text);
    const size_t failAt = std::min(wantFail, expected.size());
    LimitedSink sink(failAt);
    TextWriter writer(sink, bufferSize);

    bool ok = true;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::max<size_t>(portions.take(text.size() - at), 1);
        const bool wrote = writer.write(reinterpret_cast<const uint8_t*>(text.data()) + at, n);
        require(ok || !wrote); // once failed, always failed
        ok = ok && wrote;
        at += n;
    }
    ok = writer.flush() && ok;

    if (ok) {
        require(sink.kept == expected);
    } else {
        require(failAt < expected.size());
        require(expected.compare(0, sink.kept.size(), sink.kept) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider fuzz(data, size);
    if (fuzz.ConsumeBool()) {
        checkReader(fuzz);
    } else {
        checkWriter(fuzz);
    }
    return 0;
}
