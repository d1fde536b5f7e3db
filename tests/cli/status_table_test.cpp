// Every enumerator of every engine's status through zuno-cli's one table
// and the shared texts: each failure has its exit status and its words,
// and only a run that went through keeps its output as a success.
#include "cli/exit_codes.h"
#include "cli/outcome.h"
#include "czech/status_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The enumerators run from 0 to the last without a gap.
template <class Status, class Text> void walk(Text textOf, std::initializer_list<Status> kept) {
    const Status cancelled = RunStatuses<Status>::kCancelled;
    for (int value = 0; value <= int(RunStatuses<Status>::kLast); ++value) {
        const auto status = Status(value);
        SCOPED_TRACE(value);
        const Outcome outcome = outcomeOf(status);
        const bool ok = value == 0;
        const bool isKept = std::find(kept.begin(), kept.end(), status) != kept.end();
        EXPECT_EQ(outcome.exitCode == exitOk, ok);
        EXPECT_EQ(outcome.exitCode, exitCodeOf(status));
        EXPECT_EQ(outcome.end == RunEnd::Keep, ok || isKept);
        // The window says nothing of a run the user stopped.
        EXPECT_EQ(textOf(status, FileFailure{}).has_value(), !ok && status != cancelled);
        EXPECT_EQ(outcome.message.empty(), ok || status == cancelled);
    }
}

TEST(StatusTable, EveryEncryptStatus) {
    walk<EncryptStatus>(czech::encryptStatusText, {EncryptOk});
}

TEST(StatusTable, EveryDecryptStatus) {
    walk<DecryptStatus>(czech::decryptStatusText, {DecryptOk, DecryptIncomplete});
    EXPECT_EQ(exitCodeOf(DecryptIncomplete), exitIncomplete);
}

TEST(StatusTable, EveryAgeStatus) {
    walk<age::AgeStatus>(czech::ageStatusText, {age::AgeOk});
}

// A run's status, whichever engine ran: each has its exit status and, but
// for success and a stop, its words.
TEST(StatusTable, EveryRunStatus) {
    for (int value = 0; value <= int(kLastRunStatus); ++value) {
        const auto status = RunStatus(value);
        SCOPED_TRACE(value);
        const bool ok = status == RunStatus::Ok;
        const bool quiet = ok || status == RunStatus::Cancelled;
        EXPECT_EQ(exitCodeOf(status) == exitOk, ok);
        EXPECT_EQ(czech::statusText(status).has_value(), !quiet);
        EXPECT_EQ(outcomeOf(status).message.empty(), quiet);
    }
    EXPECT_EQ(exitCodeOf(RunStatus::PasswordUnusable), exitUsage);
}

// As zuno-cli(1) documents the header's bound: more recipients than it
// holds is wrong usage, a longer header read is damage.
TEST(StatusTable, TheHeaderBoundHasItsStatuses) {
    EXPECT_EQ(exitCodeOf(age::AgeHeaderTooLarge), exitUsage);
    EXPECT_EQ(exitCodeOf(age::AgeDamaged), exitDamaged);
}

TEST(StatusTable, FailuresBlameTheirEnd) {
    EXPECT_EQ(outcomeOf(EncryptCannotOpen).end, RunEnd::InputFailed);
    EXPECT_EQ(outcomeOf(DecryptWriteFailed).end, RunEnd::OutputFailed);
    EXPECT_EQ(outcomeOf(age::AgeCannotOpen).end, RunEnd::InputFailed);
    EXPECT_EQ(outcomeOf(age::AgeWriteFailed).end, RunEnd::OutputFailed);
    EXPECT_EQ(outcomeOf(age::AgeDamaged).end, RunEnd::Drop);
}

#ifndef _WIN32 // the help is the same text there; popen is POSIX
// Every exit status the table gives, and wrong usage.
std::set<int> tableCodes() {
    std::set<int> codes = {exitOk, exitUsage};
    const auto add = [&codes](auto last) {
        for (int value = 0; value <= int(last); ++value) {
            codes.insert(exitCodeOf(decltype(last)(value)));
        }
    };
    add(RunStatuses<EncryptStatus>::kLast);
    add(RunStatuses<DecryptStatus>::kLast);
    add(RunStatuses<age::AgeStatus>::kLast);
    add(kLastRunStatus);
    return codes;
}

// The numbers that open the lines of text's part from start to end.
std::set<int> listedCodes(const std::string& text, const std::string& start, const std::string& end,
                          const std::regex& line) {
    const size_t from = text.find(start);
    const size_t to = text.find(end, from == std::string::npos ? 0 : from + start.size());
    std::set<int> codes;
    std::istringstream part(text.substr(from, to - from));
    std::smatch match;
    for (std::string row; std::getline(part, row);) {
        if (std::regex_match(row, match, line)) {
            codes.insert(std::stoi(match[1]));
        }
    }
    return codes;
}

TEST(StatusTable, HelpAndManualListTheTablesCodes) {
    std::string help;
    if (FILE* pipe = popen(ZUNO_CLI_BINARY " --help", "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            help.append(buffer, got);
        }
        pclose(pipe);
    }
    std::ifstream manFile(ZUNO_CLI_MAN_PAGE);
    const std::string man((std::istreambuf_iterator<char>(manFile)), {});
    ASSERT_FALSE(help.empty());
    ASSERT_FALSE(man.empty());
    const std::set<int> codes = tableCodes();
    EXPECT_EQ(listedCodes(help, "(exit status):", "\n\n", std::regex("  ([0-9]+) .*")), codes);
    EXPECT_EQ(listedCodes(man, ".SH EXIT STATUS", "\n.SH ", std::regex("\\.B ([0-9]+)")), codes);
}
#endif

} // namespace
