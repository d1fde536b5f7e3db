/*
 * Checks the text-mode reader and writer against the byte-by-byte model, using sources and sinks
 * held in memory. One table of cases feeds both directions, and each case is repeated over many
 * buffer, chunk and portion sizes, because the result must not depend on where the bytes are
 * split. Random files then add mixes the table does not list. The remaining tests pin what the
 * model cannot tell: how many bytes the reader takes from its source, and what a failing source or
 * sink does to the result.
 */
#include "kry/text_mode.h"
#include "support/engine_test_util.h"
#include "support/memory_streams.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The text a reader delivers and whether it found the file not text.
struct Reading {
    std::string text;
    bool notText = false;
    bool operator==(const Reading&) const = default;
    // GoogleTest calls this to show a value. It gives the length alone, so a mismatch in a text of
    // thousands of bytes stays short.
    friend void PrintTo(const Reading& r, std::ostream* os) {
        *os << r.text.size() << " bytes" << (r.notText ? ", not text" : "");
    }
};

// What the rules say the reader gives for a file.
Reading expectedReading(const std::string& file) {
    // For abc, 0x1A, 0x1A, zero, 0x1A the text is abc, and the zero after the first 0x1A makes it
    // not text.
    return {readerText(file), !kryCanHold(file)};
}

// A count below portion is the only sign of the end, so 14 bytes in portions of 7 take reads of 7,
// 7 and 0. One more read must then give nothing, and notText is asked only after that.
Reading readAll(MemorySource& source, size_t bufferSize, size_t portion) {
    TextReader reader(source, bufferSize);
    Reading reading;
    std::vector<uint8_t> part(portion);
    for (;;) {
        const size_t got = reader.read(part.data(), portion);
        reading.text.append(part.begin(), part.begin() + static_cast<ptrdiff_t>(got));
        if (got < portion) {
            EXPECT_EQ(reader.read(part.data(), portion), 0u) << "text went on after its end";
            reading.notText = reader.notText();
            return reading;
        }
    }
}

std::string writeAll(const std::string& text, size_t bufferSize, size_t portion) {
    MemorySink sink;
    TextWriter writer(sink, bufferSize);
    for (size_t i = 0; i < text.size(); i += portion) {
        const size_t n = std::min(portion, text.size() - i);
        EXPECT_TRUE(writer.write(reinterpret_cast<const uint8_t*>(text.data() + i), n));
    }
    // The writer may still hold bytes in its buffer, so the sink is complete only after the flush.
    EXPECT_TRUE(writer.flush());
    return sink.bytes;
}

// The CR lies at offset crAt and the LF right after it: 4095 puts a 4096-byte boundary between
// them, 4094 puts both before it and 4096 both after it.
std::string straddling(size_t crAt) {
    return std::string(crAt, 'x') + "\r\n" + "tail";
}

// Lines of every length up to 70, so that line ends fall at every place in
// a scan's lanes and the text shifts by more than a lane as CRs go.
std::string linesOfEveryLength() {
    std::string text;
    for (int line = 0; line < 400; ++line) {
        // 71 is prime, so any 71 lines in a row take each length from 0 to 70 once.
        text += std::string(size_t(line * 37 % 71), char('a' + line % 26));
        text += line % 9 == 0 ? "\r" : line % 13 == 0 ? "\n" : "\r\n";
    }
    return text;
}

struct TextCase {
    const char* name;
    // The reading suite takes this as a file, the writing suite as text to be written.
    std::string file;
};

std::vector<TextCase> textCases() {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        if (b != 0x1A) {
            allBytes += static_cast<char>(b);
        }
    }
    // The s suffix keeps the bytes from a zero onwards, which a plain literal would lose. In
    // EndOfTextFirst the literal is split because a, b and c are hex digits and would join the
    // \x1A escape.
    return {
        {"Empty", ""},
        {"CrLf", "a\r\nb\r\n"},
        {"LoneCr", "a\rb"},
        {"CrAtEnd", "ab\r"},
        {"CrCrLf", "a\r\r\nb"},
        {"LoneLf", "a\nb\n"},
        {"CrBeforeEndOfText", "a\r\x1A\nb"},
        {"EndOfTextFirst", "\x1A"
                           "abc\r\n"},
        {"EndOfTextMiddle", "abc\r\ndef\x1A\r\nrest" + std::string(5000, 'r')},
        {"ZeroAndHighBytes", "\0\x80\xFF\r\n\0"s},
        {"ZeroAfterCr", "ab\r\0\ncd"s},
        {"PaddedWithEndOfText", "abc\r\n" + std::string(40, '\x1A')},
        {"ZeroInThePadding", "abc\x1A\x1A\0\x1A"s},
        {"TextAfterLongPadding", "abc" + std::string(5000, '\x1A') + "x"},
        {"EveryByteButEndOfText", allBytes},
        {"CrLfAcross4096", straddling(4095)},
        {"CrLfBefore4096", straddling(4094)},
        {"CrLfAfter4096", straddling(4096)},
        {"ManyCrs", std::string(40, '\r') + "\n" + std::string(40, '\r')},
        {"LinesOfEveryLength", linesOfEveryLength()},
    };
}

class TextModeReading : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextModeReading, MatchesTheRulesWhateverTheBuffers) {
    const std::string& file = GetParam().file;
    const Reading expected = expectedReading(file);
    for (size_t bufferSize : {1, 2, 3, 16, 4095, 4096, 4097, 1 << 20}) {
        // A chunk of 1 hands over the CR and LF of a pair in separate calls whatever the buffer
        // size.
        for (size_t chunk : {size_t{1}, size_t{3}, SIZE_MAX}) {
            for (size_t portion : {1, 7, 16, 65536}) {
                MemorySource source(file, chunk);
                ASSERT_EQ(readAll(source, bufferSize, portion), expected)
                    << "buffer " << bufferSize << ", chunk " << chunk << ", portion " << portion;
            }
        }
    }
}

class TextModeWriting : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextModeWriting, MatchesTheRulesWhateverTheBuffers) {
    const std::string& text = GetParam().file;
    const std::string expected = textWrite(text);
    // In a buffer of 1 the two bytes written for one LF cannot fit together. A CR already in the
    // text is not looked at, so CR LF goes out as CR CR LF.
    for (size_t bufferSize : {1, 2, 3, 16, 4096, 1 << 20}) {
        for (size_t portion : {1, 5, 16, 65536}) {
            ASSERT_EQ(writeAll(text, bufferSize, portion), expected)
                << "buffer " << bufferSize << ", portion " << portion;
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextModeReading, ::testing::ValuesIn(textCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Cases, TextModeWriting, ::testing::ValuesIn(textCases()), caseName);

// Random files rich in CR, LF and 0x1A catch splits the table missed.
TEST(TextMode, RandomFilesMatchTheRules) {
    // The fixed seed gives the same files in every run. A round depends on the draws before it, so
    // replaying one means starting from the first.
    std::mt19937 random(1234);
    const char alphabet[] = {'a', '\r', '\r', '\n', '\0', '\xFF', '\x1A'};
    for (int round = 0; round < 300; ++round) {
        std::string file(random() % 200, 'a');
        for (char& c : file) {
            // Even rounds draw from the first six entries, which leaves out the 0x1A at index 6,
            // so only a zero byte can end their text early.
            c = alphabet[random() % (round % 2 ? 7 : 6)];
        }
        const size_t bufferSize = 1 + random() % 20;
        const size_t chunk = 1 + random() % 20;
        const size_t portion = 1 + random() % 40;
        MemorySource source(file, chunk);
        ASSERT_EQ(readAll(source, bufferSize, portion), expectedReading(file)) << round;
        ASSERT_EQ(writeAll(file, bufferSize, portion), textWrite(file)) << round;
    }
}

// How far the reader reads, in reads of 16 bytes: it stops at a zero byte
// and at the first byte after the 0x1A that is not 0x1A, but reads
// trailing 0x1A to the end.
struct ExtentCase {
    const char* name;
    std::string file;
    Reading reading;
    size_t taken; // bytes taken from the source
};

class TextModeExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(TextModeExtent, ReadsOnlyWhatItMust) {
    const ExtentCase& c = GetParam();
    MemorySource source(c.file);
    EXPECT_EQ(readAll(source, 16, 64), c.reading);
    // readAll has by now read once more past the end, so this also shows that such a read takes
    // nothing further from the source.
    EXPECT_EQ(source.delivered(), c.taken);
}

// Counts are whole reads of 16 unless the file ends first. In the last case the first z is at
// offset 100003, inside the read that ends at 6251 * 16 = 100016.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextModeExtent,
    ::testing::Values(
        ExtentCase{"TextAfterEndOfText", "abc\x1A" + std::string(100000, 'z'), {"abc", true}, 16},
        ExtentCase{"ZeroByte", "abc\0"s + std::string(100000, 'z'), {"abc", true}, 16},
        ExtentCase{"PaddingToTheEnd", "abc" + std::string(100000, '\x1A'), {"abc", false}, 100003},
        ExtentCase{"TextAfterThePadding",
                   "abc" + std::string(100000, '\x1A') + std::string(100000, 'z'),
                   {"abc", true},
                   100016}),
    [](const auto& info) { return std::string(info.param.name); });

// The source gives 4 bytes, then 1, then fails, so the text stops after the c.
TEST(TextModeReading, FailingReadEndsTheText) {
    MemorySource source("ab\r\ncd\r\nef", SIZE_MAX, 5);
    EXPECT_EQ(readAll(source, 4, 64), (Reading{"ab\nc", false}));
}

// The LF is never delivered, so the CR counts as unpaired, as it would at the end of a file.
TEST(TextModeReading, CrBeforeAFailingReadStays) {
    MemorySource source("ab\r\n", SIZE_MAX, 3);
    EXPECT_EQ(readAll(source, 3, 64), (Reading{"ab\r", false}));
}

// The failure is the caller's to report; it must not pass for text that
// follows the 0x1A.
TEST(TextModeReading, FailingReadInThePaddingEndsItAsTheEndOfFile) {
    // The failure comes after the third 0x1A, before the x that would have made the file not text.
    MemorySource source("ab\x1A\x1A\x1A\x1Axyz", SIZE_MAX, 5);
    EXPECT_EQ(readAll(source, 2, 64), (Reading{"ab", false}));
}

// The text grows to 6 bytes, more than the buffer of 4, so write itself must meet the sink's limit
// of 3. The sink refuses a write whole and stays empty. The later single byte would fit, so its
// failure shows that the writer remembers the first one.
TEST(TextModeWriting, FailedSinkWriteIsReportedAndSticks) {
    MemorySink sink(3);
    TextWriter writer(sink, 4);
    const std::string text = "ab\ncd";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_FALSE(writer.write(bytes, text.size()));
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.write(bytes, 1));
    EXPECT_EQ(sink.bytes, "");
}

// The 5 converted bytes fit the buffer of 16, so write succeeds and only flush can tell of the
// refusal. Callers must check both.
TEST(TextModeWriting, FailureInTheLastFlushIsReported) {
    MemorySink sink(3);
    TextWriter writer(sink, 16);
    EXPECT_TRUE(writer.write(reinterpret_cast<const uint8_t*>("a\nbc"), 4));
    EXPECT_FALSE(writer.flush());
}

} // namespace
