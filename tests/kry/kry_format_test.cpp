/*
 * Checks the two rules that derive an output name from an input name, purely as strings and
 * without making files. Each table row runs through both rules, and a separate test covers names
 * with unusual bytes.
 */
#include "kry/kry_format.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    const char* encrypted;
    // The part from the last dot on becomes .dec, even when that dot is in a folder name:
    // /home/a.b/dopis gives /home/a.dec. With no dot, or nothing after it, .enk.dec is appended.
    const char* decrypted;
};

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, GiveTheDocumentedNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(encryptedFileName(c.name), c.encrypted);
    EXPECT_EQ(decryptedFileName(c.name), c.decrypted);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NameRules,
    ::testing::Values(
        NameCase{R"(C:\data\dopis.txt)", R"(C:\data\dopis.txt.kry)", R"(C:\data\dopis.dec)"},
        NameCase{R"(C:\data\dopis.txt.kry)", R"(C:\data\dopis.txt.kry.kry)",
                 R"(C:\data\dopis.txt.dec)"},
        NameCase{R"(C:\data\dopis.kry)", R"(C:\data\dopis.kry.kry)", R"(C:\data\dopis.dec)"},
        NameCase{R"(C:\data\dopis)", R"(C:\data\dopis.kry)", R"(C:\data\dopis.enk.dec)"},
        NameCase{R"(C:\data\dopis.)", R"(C:\data\dopis..kry)", R"(C:\data\dopis..enk.dec)"},
        NameCase{R"(C:\data\dopis.dec)", R"(C:\data\dopis.dec.kry)", R"(C:\data\dopis.dec)"},
        NameCase{R"(C:\data.old\dopis)", R"(C:\data.old\dopis.kry)", R"(C:\data.dec)"},
        NameCase{"/home/a.b/dopis", "/home/a.b/dopis.kry", "/home/a.dec"},
        NameCase{"", ".kry", ".enk.dec"}, NameCase{".", "..kry", "..enk.dec"},
        NameCase{".profile", ".profile.kry", ".dec"}));

TEST(NameRules, KeepZeroAndHighBytes) {
    // The length is passed because a plain literal would end at the zero byte and leave only "a".
    const ByteString name("a\0b\xE8.txt", 8);
    EXPECT_EQ(encryptedFileName(name), name + ".kry");
    EXPECT_EQ(decryptedFileName(name), ByteString("a\0b\xE8.dec", 8));
}

} // namespace
