// UTF-8 to UTF-16 and back, as names and typed text cross the wide API.
#include "codec/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Both {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf16 : public testing::TestWithParam<Both> {};

TEST_P(Utf16, GoesBothWaysUnchanged) {
    EXPECT_EQ(utf16FromUtf8(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(utf8FromUtf16(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf16,
    testing::Values(Both{"empty", "", u""}, Both{"ascii", "dopis.txt", u"dopis.txt"},
                    Both{"czech", "Žluťoučký kůň", u"Žluťoučký kůň"},
                    Both{"greek_japanese", "Ωμέγα_日本", u"Ωμέγα_日本"},
                    Both{"beyond_the_plane", "a\xF0\x9F\x94\x91z", u"a\U0001F511z"},
                    Both{"zero_byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Each byte that is not UTF-8, and each lone surrogate, stands as U+FFFD.
TEST(Utf16, BrokenTextBecomesReplacementCharacters) {
    EXPECT_EQ(utf16FromUtf8("a\xE8z"), u"a\uFFFDz");
    EXPECT_EQ(utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'z'}), "a\xEF\xBF\xBDz");
    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xDC00), char16_t(0xD800)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
