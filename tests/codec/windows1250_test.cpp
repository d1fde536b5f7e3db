// Password text to Windows-1250 bytes: Czech letters, the euro sign, text
// that is bytes already, characters the code page cannot hold.
#include "codec/windows1250.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Mapping {
    const char* utf8;
    const char* cp1250;
};

class Windows1250Letter : public testing::TestWithParam<Mapping> {};

TEST_P(Windows1250Letter, MapsToItsByteAndBack) {
    const auto bytes = toWindows1250(GetParam().utf8);
    // Ends the test on a refusal, since dereferencing an empty optional is undefined.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, GetParam().cp1250);
    EXPECT_EQ(fromWindows1250(*bytes), GetParam().utf8);
}

// The lengths differ between the two sides: the euro sign's three UTF-8 bytes E2 82 AC must become
// the single byte 80, and 80 must give the three back.
INSTANTIATE_TEST_SUITE_P(
    CzechAndMore, Windows1250Letter,
    testing::Values(
        Mapping{"áčďéěíňóřšťúůýž", "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E"},
        Mapping{"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E"},
        Mapping{"€", "\x80"}, Mapping{"ł", "\xB3"}, Mapping{"ß", "\xDF"},
        Mapping{"„uvozovky“", "\x84uvozovky\x93"}, Mapping{"˙", "\xFF"},
        Mapping{"\xC2\xA0", "\xA0"}, // no-break space
        Mapping{"Heslo 123!", "Heslo 123!"}, Mapping{"", ""}));

TEST(Windows1250, AsciiStaysAsItIs) {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
        // Built byte by byte so that the zero byte is in it; a plain string literal would be cut
        // off there.
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(toWindows1250(ascii), ascii);
    EXPECT_EQ(fromWindows1250(ascii), ascii);
}

// One character outside the code page refuses the whole text: "heslo ø" yields no value, though
// its first six characters would fit. C2 81 is valid UTF-8 for U+0081, so it is refused and not
// taken as bytes.
class Windows1250Refused : public testing::TestWithParam<const char*> {};

TEST_P(Windows1250Refused, CharacterOutsideTheCodePage) {
    EXPECT_FALSE(toWindows1250(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(NotInCp1250, Windows1250Refused,
                         testing::Values("ø", "Ω", "\xF0\x9F\x94\x91", // key emoji
                                         "heslo ø", "\xC2\x81", // C1 control: a hole in the table
                                         "Příliš žluťoučký kůň ø"));

// A single ill-formed sequence makes the whole text count as bytes, returned unchanged: "ø\xFF"
// comes back as C3 B8 FF, though "ø" alone is refused. F4 90 80 80 passes as well, although 90 has
// no letter in the code page.
class Windows1250Bytes : public testing::TestWithParam<std::string> {};

TEST_P(Windows1250Bytes, InvalidUtf8IsTakenAsBytes) {
    EXPECT_EQ(toWindows1250(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    NotUtf8, Windows1250Bytes,
    testing::Values(std::string("\x9Elu\x9Doul\xE8k\xFD k\xF9\xF2"), // cp1250 already
                    std::string("\xC3"),                             // cut short
                    std::string("\xC0\x80"),                         // overlong NUL
                    std::string("\xED\xA0\x80"),                     // surrogate
                    std::string("\xF4\x90\x80\x80"),                 // past U+10FFFF
                    std::string("ø\xFF")));                          // refused only if UTF-8

TEST(Windows1250, UndefinedBytesDisplayAsReplacement) {
    EXPECT_EQ(fromWindows1250("a\x81\x83\x88\x90\x98z"), "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDz");
}

TEST(Windows1250, EveryDefinedByteRoundTrips) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = fromWindows1250(byte);
        // An undefined byte has no character of its own, so there is nothing to convert back.
        if (text == "\uFFFD") {
            continue;
        }
        // The text is valid UTF-8 here, so it is converted and not passed through as bytes: E8
        // becomes "č" and then E8 again.
        EXPECT_EQ(toWindows1250(text), byte) << "byte " << b;
    }
}

// Exactly five bytes have no letter in Windows-1250.
TEST(IsWindows1250, RefusesOnlyTheFiveUndefinedBytes) {
    std::string undefined;
    // Runs upwards, so the refused bytes collect in ascending order, which the comparison below
    // relies on.
    for (int byte = 0; byte < 256; ++byte) {
        if (!isWindows1250(std::string(1, static_cast<char>(byte)))) {
            undefined += static_cast<char>(byte);
        }
    }
    EXPECT_EQ(undefined, "\x81\x83\x88\x90\x98");
    EXPECT_TRUE(isWindows1250("\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"));
    // One undefined byte is enough to refuse a string whose other bytes are fine.
    EXPECT_FALSE(isWindows1250("heslo\x98"));
}

} // namespace
