// Every enumerator of every engine's status through zuno-cli's one table
// and the shared texts: each failure has its exit status and its words,
// and only a run that went through keeps its output as a success.
#include "cli/exit_codes.h"
#include "cli/outcome.h"
#include "czech/status_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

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

} // namespace
