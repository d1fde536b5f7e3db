/*
 * Checks TextReader and TextWriter, which convert text in pieces, against textRead and textWrite,
 * which take the whole string at once. Cases go through readAll or writeAll under many buffer and
 * portion sizes, and the result must not depend on them. A table of edge cases comes first, then
 * random files, then single tests for end of text and for sources and sinks that fail.
 */
#include "engine_test_util.h"
#include "memory_streams.h"
#include "text_mode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string readAll(MemorySource& source, size_t bufferSize, size_t portion) {
    TextReader reader(source, bufferSize);
    std::string text;
    std::vector<uint8_t> part(portion);
    for (;;) {
        const size_t got = reader.read(part.data(), portion);
        text.append(part.begin(), part.begin() + static_cast<ptrdiff_t>(got));
        // A short read counts as the end of the text, so the next one must give 0. A portion of 0
        // would never be short and would loop forever.
        if (got < portion) {
            EXPECT_EQ(reader.read(part.data(), portion), 0u) << "text went on after its end";
            return text;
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

// With crAt 4095, CR is the last byte of a 4096-byte block and LF the first of the next.
std::string straddling(size_t crAt) {
    return std::string(crAt, 'x') + "\r\n" + "tail";
}

// Lines of every length up to 70, so that line ends fall at every place in
// a scan's lanes and the text shifts by more than a lane as CRs go.
std::string linesOfEveryLength() {
    std::string text;
    for (int line = 0; line < 400; ++line) {
        // 37 and 71 share no factor, so 71 lines in a row take each length from 0 to 70 once: 0,
        // 37, 3, 40 and so on.
        text += std::string(size_t(line * 37 % 71), char('a' + line % 26));
        text += line % 9 == 0 ? "\r" : line % 13 == 0 ? "\n" : "\r\n";
    }
    return text;
}

struct TextCase {
    const char* name;
    std::string file;
};

std::vector<TextCase> textCases() {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        // 0x1A ends the text on reading, so the bytes after it would go unchecked.
        if (b != 0x1A) {
            allBytes += static_cast<char>(b);
        }
    }
    // The s suffix keeps zero bytes, at which a plain literal would end. "\x1A" stands apart from
    // "abc" because the escape would take those letters as hex digits.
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
    const std::string expected = textRead(file);
    for (size_t bufferSize : {1, 2, 3, 16, 4095, 4096, 4097, 1 << 20}) {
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
    std::mt19937 random(1234);
    const char alphabet[] = {'a', '\r', '\r', '\n', '\0', '\xFF', '\x1A'};
    for (int round = 0; round < 300; ++round) {
        std::string file(random() % 200, 'a');
        for (char& c : file) {
            // Odd rounds draw from all 7 entries; even ones leave out the last, 0x1A, so that
            // their text runs to the end of the file.
            c = alphabet[random() % (round % 2 ? 7 : 6)];
        }
        const size_t bufferSize = 1 + random() % 20;
        const size_t chunk = 1 + random() % 20;
        const size_t portion = 1 + random() % 40;
        MemorySource source(file, chunk);
        ASSERT_EQ(readAll(source, bufferSize, portion), textRead(file)) << round;
        ASSERT_EQ(writeAll(file, bufferSize, portion), textWrite(file)) << round;
    }
}

TEST(TextModeReading, StopsReadingTheFileAtEndOfText) {
    MemorySource source("abc\x1A" + std::string(100000, 'z'));
    EXPECT_EQ(readAll(source, 16, 64), "abc");
    // One fill of the 16-byte buffer already holds 0x1A, so even the extra read in readAll must
    // not go back to the source.
    EXPECT_EQ(source.delivered(), 16u);
}

TEST(TextModeReading, FailingReadEndsTheText) {
    MemorySource source("ab\r\ncd\r\nef", SIZE_MAX, 5);
    EXPECT_EQ(readAll(source, 4, 64), "ab\nc");
}

TEST(TextModeReading, CrBeforeAFailingReadStays) {
    // The source fails after 3 bytes, so the LF never arrives and the CR has no pair to merge
    // with.
    MemorySource source("ab\r\n", SIZE_MAX, 3);
    EXPECT_EQ(readAll(source, 3, 64), "ab\r");
}

TEST(TextModeWriting, FailedSinkWriteIsReportedAndSticks) {
    MemorySink sink(3);
    TextWriter writer(sink, 4);
    const std::string text = "ab\ncd";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_FALSE(writer.write(bytes, text.size()));
    EXPECT_FALSE(writer.flush());
    // One byte would fit within the sink's limit of 3, but the earlier failure still counts.
    EXPECT_FALSE(writer.write(bytes, 1));
    EXPECT_EQ(sink.bytes, "");
}

TEST(TextModeWriting, FailureInTheLastFlushIsReported) {
    // All the text fits in the 16-byte buffer, so write succeeds and only flush can report the
    // failure.
    MemorySink sink(3);
    TextWriter writer(sink, 16);
    EXPECT_TRUE(writer.write(reinterpret_cast<const uint8_t*>("a\nbc"), 4));
    EXPECT_FALSE(writer.flush());
}

} // namespace
