// The words zuno-cli puts after a file's message: every call and every
// refusal has its own, and a failure's cause is told by the right one.
#include "czech/cause_texts.h"
#include "support/system_errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The loops cast the numbers from 1 up to kLastFileCall and kLastFileRefusal back to the enums, so
// a new value is covered only once the matching constant reaches it. insert().second is false for
// a text already in the set, which is how two values sharing one wording fail.
TEST(CauseTexts, EveryCallAndEveryRefusalHasItsOwn) {
    std::set<std::string> calls;
    for (int call = 1; call <= int(kLastFileCall); ++call) {
        const std::string text = czech::callText(FileCall(call));
        EXPECT_TRUE(text.starts_with("při ")) << call << ": " << text;
        EXPECT_TRUE(calls.insert(text).second) << call << ": " << text;
    }
    std::set<std::string> refusals;
    for (int refusal = 1; refusal <= int(kLastFileRefusal); ++refusal) {
        const std::string text = czech::refusalText(FileRefusal(refusal));
        EXPECT_FALSE(text.empty()) << refusal;
        EXPECT_TRUE(refusals.insert(text).second) << refusal << ": " << text;
    }
    EXPECT_STREQ(czech::callText(FileCall::None), "");
    EXPECT_STREQ(czech::refusalText(FileRefusal::None), "");
}

// name becomes the test's name through the lambda at the end of the table, so it must be unique
// there and hold only characters GoogleTest accepts in a name.
struct CauseCase {
    const char* name;
    FileFailure failure;
    const char* cause;
};

class CauseOf : public ::testing::TestWithParam<CauseCase> {};

TEST_P(CauseOf, TellsTheFailuresReason) {
    EXPECT_EQ(czech::causeOf(GetParam().failure), GetParam().cause);
}

// One cause for two rows, once under Input and once under Output: the expected words differ, so
// they depend on which side failed and not on the error alone.
constexpr FileCause kMissing = FileCause::system(FileCall::Open, kNoSuchFile);

// The last number in the ForeignLink rows is the link's owner: 4000000 has to show up as the uid
// in brackets, while -1 drops the brackets altogether.
INSTANTIATE_TEST_SUITE_P(
    Table, CauseOf,
    ::testing::Values(
        CauseCase{"NoFailure", {}, ""}, CauseCase{"NoCause", {FileFailure::Input, {}}, ""},
        CauseCase{
            "OutputIsInput", {FileFailure::OutputIsInput, {}}, "výstup by přepsal vstupní soubor"},
        CauseCase{"MissingInput", {FileFailure::Input, kMissing}, "soubor neexistuje"},
        // An output not there yet is no fault: its folder is missing.
        CauseCase{"MissingOutput", {FileFailure::Output, kMissing}, "složka neexistuje"},
        CauseCase{"Refused",
                  {FileFailure::Input, FileCause::refused(FileCall::Open, FileRefusal::Folder)},
                  "je to složka"},
        CauseCase{"ForeignLinkOfAnUnknownUser",
                  {FileFailure::Output,
                   FileCause::refused(FileCall::Open, FileRefusal::ForeignLink), 4000000},
                  "symbolický odkaz jiného uživatele (uid 4000000)"},
        CauseCase{"ForeignLinkOfNoOwner",
                  {FileFailure::Output,
                   FileCause::refused(FileCall::Create, FileRefusal::ForeignLink), -1},
                  "symbolický odkaz jiného uživatele"}),
    [](const auto& info) { return std::string(info.param.name); });

// A code without Czech words of its own keeps the system's, after the call.
TEST(CauseOf, NamesTheCallBeforeTheSystemsOwnWords) {
    // The system's wording varies by platform, so only the part before it is fixed; the length
    // check fails if nothing follows the colon.
    const std::string cause =
        czech::causeOf({FileFailure::Output, FileCause::system(FileCall::Rename, kUncommonError)});
    EXPECT_TRUE(cause.starts_with("při přejmenování: ")) << cause;
    EXPECT_GT(cause.size(), std::string("při přejmenování: ").size()) << cause;
}

} // namespace
