// zuno-cli.exe's own split of its wide command line, against the system's
// CommandLineToArgvW on the lines where the rules bite, and which
// arguments it takes for patterns.
#include "cli/arguments.h"
#include "wide_run.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

#include <string>
#include <vector>

namespace {

// The size counts the terminating null, so the string is made one shorter and the second call
// writes that null over the string's own; a failed conversion gives an empty string.
std::string narrow(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size_t(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

std::vector<std::string> systemSplit(const std::string& line) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(widen(line).c_str(), &count);
    std::vector<std::string> texts;
    // Starts at 1 because word 0 is the program's name, which splitCommandLine leaves out too;
    // when the split fails, words is null and the list stays empty.
    for (int i = 1; words && i < count; ++i) {
        texts.push_back(narrow(words[i]));
    }
    // The pointers and their texts are one block, freed once the copies are made.
    LocalFree(words);
    return texts;
}

// Backslashes are special only before a quote: a\\"b c" gives a\b c, while a\\\"b gives a\"b.
const char* const kLines[] = {
    R"(p a b)",
    R"(p   a	  b   )",
    R"(p "a b" c)",
    R"(p a\b c\\d)",
    R"(p a\\"b c" d)",
    R"(p a\"b c)",
    R"(p a\\\"b c)",
    R"(p "a""b" c)",
    R"(p """a""" b)",
    R"(p "" x "")",
    R"(p a"b c"d e)",
    R"(p "unended c)",
    R"("C:\Program Files\zuno\zuno-cli.exe" "C:\a b\")",
    R"(p Ωμέγα_日本.txt "Žluťoučký kůň.txt")",
    R"(p)",
};

class CommandLine : public testing::TestWithParam<const char*> {};

TEST_P(CommandLine, SplitsAsTheSystemDoes) {
    const std::string line = GetParam();
    std::vector<std::string> ours;
    for (const Argument& argument : splitCommandLine(line)) {
        ours.push_back(argument.text);
    }
    EXPECT_EQ(ours, systemSplit(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, testing::ValuesIn(kLines));

TEST(CommandLine, TakesOnlyUnquotedStarsAndQuestionMarksForPatterns) {
    // Quoting counts by character, not by argument: "a b"*.c is a pattern because its star stands
    // outside the quotes, and a backslash does not shield the star in \*.
    const std::vector<Argument> arguments =
        splitCommandLine(R"(p *.txt "*.txt" "a b"*.c x?y "x?y" plain \*)");
    std::vector<bool> wildcards;
    for (const Argument& argument : arguments) {
        wildcards.push_back(argument.wildcard);
    }
    EXPECT_EQ(wildcards, (std::vector<bool>{true, false, true, true, false, false, true}));
}

} // namespace
