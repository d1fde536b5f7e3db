// A run asked to stop, for every engine: at the start, in the middle of
// the file and, for age, while scrypt works. It ends as a failure with its
// engine's Cancelled status: no output, no temporary file, an older output
// as it was. And the one run into the caller's own sink.
#include "age/age_file.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "support/engine_test_util.h"
#include "support/memory_streams.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

constexpr const char* kPassphrase = "kůň";
const age::AgeOptions kCheap{10, false}; // scrypt in a millisecond

enum class When { Start, MidFile, DuringScrypt };

struct Engine {
    const char* name;
    bool age;
    // The input for the engine, made in dir from plain.
    std::string (*inputFor)(const TempDir& dir, const std::string& plain);
    // Runs the engine from in to out; true when it ended cancelled.
    bool (*cancelled)(const std::string& in, const std::string& out, const RunHooks& hooks);
};

std::string plainFile(const TempDir& dir, const std::string& plain) {
    writeFile(dir / "dopis.txt", plain);
    return dir / "dopis.txt";
}

std::string kryFile(const TempDir& dir, const std::string& plain) {
    EXPECT_EQ(CEncrypt(kKey, plainFile(dir, plain), dir / "dopis.kry").status, EncryptOk);
    std::filesystem::remove(dir / "dopis.txt");
    return dir / "dopis.kry";
}

std::string ageFile(const TempDir& dir, const std::string& plain) {
    EXPECT_EQ(
        age::CAgeEncrypt(kPassphrase, plainFile(dir, plain), dir / "dopis.age", kCheap).status,
        age::AgeOk);
    std::filesystem::remove(dir / "dopis.txt");
    return dir / "dopis.age";
}

const Engine kEngines[] = {
    {"Encrypt", false, plainFile,
     [](const std::string& in, const std::string& out, const RunHooks& hooks) {
         return CEncrypt(kKey, in, out, hooks).status == EncryptCancelled;
     }},
    {"Decrypt", false, kryFile,
     [](const std::string& in, const std::string& out, const RunHooks& hooks) {
         return CDecrypt(kKey, in, out, hooks).status == DecryptCancelled;
     }},
    {"AgeEncrypt", true, plainFile,
     [](const std::string& in, const std::string& out, const RunHooks& hooks) {
         return age::CAgeEncrypt(kPassphrase, in, out, kCheap, hooks).status == age::AgeCancelled;
     }},
    {"AgeDecrypt", true, ageFile,
     [](const std::string& in, const std::string& out, const RunHooks& hooks) {
         return age::CAgeDecrypt(kPassphrase, in, out, hooks).status == age::AgeCancelled;
     }},
};

struct CancelCase {
    Engine engine;
    When when;
};

std::string caseName(const ::testing::TestParamInfo<CancelCase>& info) {
    const char* when[] = {"AtStart", "MidFile", "DuringScrypt"};
    return std::string(info.param.engine.name) + when[int(info.param.when)];
}

class Cancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(Cancel, LeavesNothingAndKeepsTheOlderOutput) {
    const CancelCase& c = GetParam();
    TempDir dir;
    const std::string input = c.engine.inputFor(dir, std::string((12 << 20) + 3, 'a'));
    const std::string output = dir / "vystup";
    writeFile(output, "starší výstup");

    std::atomic<bool> stop{c.when == When::Start};
    bool setMidway = false;
    RunHooks hooks;
    hooks.cancel = &stop;
    hooks.progress = [&](const RunProgress& told) {
        const bool midFile = told.phase == RunPhase::Working && told.done > 0 &&
                             told.done < told.total && c.when == When::MidFile;
        if (midFile || (told.phase == RunPhase::DerivingKey && c.when == When::DuringScrypt)) {
            setMidway = setMidway || !stop;
            stop = true;
        }
    };
    EXPECT_TRUE(c.engine.cancelled(input, output, hooks));
    EXPECT_EQ(setMidway, c.when != When::Start);
    EXPECT_EQ(readFile(output), "starší výstup");
    EXPECT_EQ(dir.entries().size(), 2u); // the input and the older output
}

std::vector<CancelCase> cancelCases() {
    std::vector<CancelCase> cases;
    for (const Engine& engine : kEngines) {
        cases.push_back({engine, When::Start});
        cases.push_back({engine, When::MidFile});
        if (engine.age) {
            cases.push_back({engine, When::DuringScrypt});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engines, Cancel, ::testing::ValuesIn(cancelCases()), caseName);

TEST(Cancel, AtStartOpensNothingAndTellsNothing) {
    TempDir dir;
    std::atomic<bool> stop{true};
    bool told = false;
    RunHooks hooks{[&](const RunProgress&) { told = true; }, &stop};
    // Not even a missing input is found out.
    EXPECT_EQ(CDecrypt(kKey, dir / "chybi.kry", hooks).status, DecryptCancelled);
    EXPECT_FALSE(told);
    EXPECT_TRUE(dir.entries().empty());
}

// The window shows "deriving the key" from the one report to the next: the
// next comes as soon as scrypt is over, not only a few MiB later.
TEST(Cancel, ScryptIsToldBeforeItStartsAndItsEndAtOnce) {
    TempDir dir;
    const std::string plain(1 << 20, 'x');
    const std::string input = ageFile(dir, plain);
    const std::string encrypted = plainFile(dir, plain);
    for (const bool decrypting : {true, false}) {
        std::vector<RunProgress> told;
        RunHooks hooks{[&](const RunProgress& progress) { told.push_back(progress); }};
        if (decrypting) {
            ASSERT_EQ(age::CAgeDecrypt(kPassphrase, input, dir / "zpet", hooks).status, age::AgeOk);
        } else {
            ASSERT_EQ(
                age::CAgeEncrypt(kPassphrase, encrypted, dir / "nove.age", kCheap, hooks).status,
                age::AgeOk);
        }
        ASSERT_GE(told.size(), decrypting ? 3u : 2u);
        EXPECT_EQ(told[0].phase, RunPhase::DerivingKey);
        EXPECT_EQ(told[1].phase, RunPhase::Working);
        EXPECT_EQ(told.back().phase, RunPhase::Working);
        if (decrypting) { // told before the payload is read, not only at its end
            EXPECT_LT(told[1].done, told.back().done);
        }
    }
}

// A viewer decrypts into memory through the same run: no file appears.
TEST(CallerSink, TakesTheTextAndNoFileIsMade) {
    TempDir dir;
    const std::string kry = kryFile(dir, "0123456789abcde\r\n"); // one whole block
    const std::string age = ageFile(dir, std::string("bajty\x00\x1A", 7));
    MemorySink fromKry;
    MemorySink fromAge;
    EXPECT_EQ(CDecrypt(kKey, kry, fromKry).status, DecryptOk);
    EXPECT_EQ(age::CAgeDecrypt(kPassphrase, age, fromAge).status, age::AgeOk);
    EXPECT_EQ(fromKry.bytes, "0123456789abcde\r\n");
    EXPECT_EQ(fromAge.bytes, std::string("bajty\x00\x1A", 7));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"dopis.kry", "dopis.age"}));
}

} // namespace
