// The engines' progress hook: how far the input has been read, told every
// few MiB and once at the end, and never for a run that stops early.
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "support/engine_test_util.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Call = std::pair<uint64_t, uint64_t>; // done, total
using Hook = std::function<void(uint64_t, uint64_t)>;

RunHooks hooksOf(const Hook& hook) {
    return {[hook](const RunProgress& p) { hook(p.done, p.total); }};
}

// Constructing the engine does the whole run, so the status can be read straight off the
// temporary. This wrapper and decrypt share one signature, which lets kEngines hold both as plain
// function pointers.
uint8_t encrypt(const ByteString& key, const std::string& file, const Hook& hook) {
    return CEncrypt(key, file, hooksOf(hook)).status;
}

uint8_t decrypt(const ByteString& key, const std::string& file, const Hook& hook) {
    return CDecrypt(key, file, hooksOf(hook)).status;
}

struct Engine {
    const char* name;
    uint8_t (*run)(const ByteString& key, const std::string& file, const Hook& hook);
    bool decrypts;

    // The file the engine reads for this text, made in dir.
    std::string inputFor(const TempDir& dir, const std::string& text) const {
        writeFile(dir / "dopis.txt", text);
        if (!decrypts) {
            return dir / "dopis.txt";
        }
        // Made by a run without a hook, so a test records only the calls of the run it starts.
        // GoogleTest's ASSERT macros need a function returning void, hence EXPECT.
        EXPECT_EQ(CEncrypt(kKey, dir / "dopis.txt").status, EncryptOk);
        return dir / "dopis.txt.kry";
    }
};

const Engine kEngines[] = {{"Encrypt", encrypt, false}, {"Decrypt", decrypt, true}};

// The hook keeps a reference, so calls must outlive the run.
Hook recordInto(std::vector<Call>& calls) {
    return [&calls](uint64_t done, uint64_t total) { calls.emplace_back(done, total); };
}

class EngineProgress : public ::testing::TestWithParam<Engine> {};

TEST_P(EngineProgress, ToldAlongTheWayAndAtTheEnd) {
    TempDir dir;
    // Each engine has its own total: the 10485765 bytes of text are filled to 10485776 when
    // encrypted, and the 16-byte header makes that 10485792 for decryption.
    const std::string input = GetParam().inputFor(dir, std::string((10 << 20) + 5, 'a'));
    const uint64_t size = readFile(input).size();
    std::vector<Call> calls;
    ASSERT_EQ(GetParam().run(kKey, input, recordInto(calls)), 0);

    ASSERT_GE(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, size);
        if (i > 0) {
            // Strictly greater, so the end told twice would fail too.
            EXPECT_GT(calls[i].first, calls[i - 1].first);
        }
    }
    EXPECT_EQ(calls.back().first, size);
}

TEST_P(EngineProgress, SmallFileIsToldOnce) {
    TempDir dir;
    const std::string input = GetParam().inputFor(dir, "krátký\r\n");
    const uint64_t size = readFile(input).size();
    std::vector<Call> calls;
    ASSERT_EQ(GetParam().run(kKey, input, recordInto(calls)), 0);
    // Encryption reads the 10 bytes of UTF-8 and tells {10, 10}. CR LF counts as one LF in the
    // text, whose 9 bytes fill one block after the header, so decryption tells {32, 32}.
    EXPECT_EQ(calls, (std::vector<Call>{{size, size}}));
}

TEST_P(EngineProgress, RunThatCannotOpenIsNeverTold) {
    TempDir dir;
    std::vector<Call> calls;
    EXPECT_EQ(GetParam().run(kKey, dir / "missing.kry", recordInto(calls)), 1);
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineProgress, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecryptProgress, WrongKeyIsNeverTold) {
    TempDir dir;
    // kryOf puts the 16 bytes of kKey in the header, which kZeroKey does not match.
    writeFile(dir / "in.kry", kryOf(kKey, "text"));
    std::vector<Call> calls;
    EXPECT_EQ(decrypt(kZeroKey, dir / "in.kry", recordInto(calls)), DecryptWrongKey);
    EXPECT_TRUE(calls.empty());
}

} // namespace
