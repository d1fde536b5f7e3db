// The engines write their output on a second thread while they read and
// encipher the next piece: the bytes and the statuses must be those of a
// run on one thread, wherever the pieces fall and whichever write fails.
#include "files/os_file.h"
#include "files/read_gate.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "support/engine_test_util.h"
#include "support/memory_streams.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Outcome {
    int status;
    std::string bytes; // what reached the sink
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& o, std::ostream* os) {
        *os << "status " << o.status << ", " << o.bytes.size() << " bytes";
    }
};

enum class Engine { Encrypt, Decrypt };

Outcome run(Engine engine, const std::string& file, PieceShape shape, size_t failAt = SIZE_MAX) {
    TempDir dir;
    writeFile(dir / "in", file);
    InputFile input;
    EXPECT_TRUE(input.open(dir / "in"));
    MemorySink sink(failAt);
    const int status = engine == Engine::Encrypt ? int{encryptKry(kKey, input, sink, {}, shape)}
                                                 : int{decryptKry(kKey, input, sink, {}, shape)};
    return {status, sink.bytes};
}

// Lines of every length up to 40 with each kind of line end, so that line
// ends fall at every place of a small piece.
std::string everyLineEnd() {
    const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
    std::string text;
    for (size_t length = 0; length <= 40; ++length) {
        text += std::string(length, char('a' + length % 26)) + ends[length % 5];
    }
    return text;
}

struct PieceCase {
    const char* name;
    std::string file;
};

std::vector<PieceCase> encryptCases() {
    const std::string lines = everyLineEnd();
    return {
        {"Empty", ""},
        {"OneByte", "x"},
        {"LoneCr", "\r"},
        {"CrLf", "\r\n"},
        {"EveryLineEnd", lines},
        {"CrLfLines",
         [] {
             std::string text;
             for (size_t length = 0; length <= 40; ++length) {
                 text += std::string(length, 'w') + "\r\n";
             }
             return text;
         }()},
        {"WholePieces", std::string(96, 'p')},
        {"HighBytes", "\x80\xFF\x9A kůň\r\n" + lines},
        {"EndOfTextPadding", lines + "\x1A\x1A\x1A"},
        {"EndOfTextAfterTheStart", lines + "\x1Amore text"},
        {"ZeroInALaterPiece", lines + "\0"s + lines},
    };
}

std::vector<PieceCase> decryptCases() {
    const std::string lines = everyLineEnd();
    return {
        {"HeaderOnly", kKey},
        {"OneBlock", kryOf(kKey, "x")},
        {"EveryLineEnd", kryOf(kKey, lines)},
        {"LfAtEachBlockEnd", kryOf(kKey, std::string(15, 'a') + "\n" + std::string(15, 'b') + "\n" +
                                             std::string(31, 'c') + "\n")},
        {"ZeroBytesInBlocks", kryOf(kKey, lines.substr(0, 200) + "\0cut"s + lines.substr(200) +
                                              "\0"s + std::string(40, 'z'))},
        {"TailAfterTheBlocks", kryOf(kKey, lines) + "tail"},
    };
}

// Pieces of one block, of three, and of a size that is no whole number of
// blocks (the engines take the blocks in it).
const size_t kPieceSizes[] = {16, 48, 1000};

class EnginePieces : public ::testing::TestWithParam<std::tuple<Engine, PieceCase>> {};

TEST_P(EnginePieces, OnASecondThreadGiveTheBytesOfOne) {
    const auto& [engine, c] = GetParam();
    const Outcome whole = run(engine, c.file, {size_t{1} << 20, PieceThreads::Caller});
    if (engine == Engine::Encrypt) {
        EXPECT_EQ(whole.status, encryptStatus(c.file));
        if (whole.status == EncryptOk) {
            EXPECT_TRUE(whole.bytes == model::encryptFile(kKey, c.file));
        }
    } else {
        EXPECT_EQ(whole.status, model::decryptStatus(kKey, c.file));
        EXPECT_TRUE(whole.bytes == model::decryptFile(kKey, c.file));
    }
    for (const size_t size : kPieceSizes) {
        EXPECT_EQ(run(engine, c.file, {size, PieceThreads::Second}), whole) << size;
        EXPECT_EQ(run(engine, c.file, {size, PieceThreads::Caller}), whole) << size;
    }
}

std::string caseName(const ::testing::TestParamInfo<EnginePieces::ParamType>& info) {
    return (std::get<0>(info.param) == Engine::Encrypt ? "Encrypt"s : "Decrypt"s) +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Encrypt, EnginePieces,
                         ::testing::Combine(::testing::Values(Engine::Encrypt),
                                            ::testing::ValuesIn(encryptCases())),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Decrypt, EnginePieces,
                         ::testing::Combine(::testing::Values(Engine::Decrypt),
                                            ::testing::ValuesIn(decryptCases())),
                         caseName);

// A sink that refuses at any point: the same status, and the same bytes
// before the refusal, as on one thread; the rest is never written.
TEST(PiecesThatFail, EndAsOnOneThread) {
    const std::string text = everyLineEnd() + everyLineEnd();
    const std::pair<Engine, std::string> runs[] = {{Engine::Encrypt, text},
                                                   {Engine::Decrypt, kryOf(kKey, text)}};
    for (const size_t failAt : {size_t{0}, size_t{16}, size_t{17}, size_t{40}, size_t{500}}) {
        for (const auto& [engine, file] : runs) {
            const Outcome one = run(engine, file, {16, PieceThreads::Caller}, failAt);
            EXPECT_EQ(one.status, engine == Engine::Encrypt ? int{EncryptWriteFailed}
                                                            : int{DecryptWriteFailed});
            EXPECT_EQ(run(engine, file, {16, PieceThreads::Second}, failAt), one) << failAt;
        }
    }
}

// One by one, a refused write stops the run before a later piece shows
// that the file is no text (in the reader's second read of the file): the
// status says the write.
TEST(PiecesThatFail, BeforeALaterRefusalOfTheTextAreWriteFailures) {
    const std::string file = std::string(200000, 't') + "\0"s;
    const size_t secondPiece = 16 + 65536;
    for (const auto threads : {PieceThreads::Caller, PieceThreads::Second}) {
        EXPECT_EQ(run(Engine::Encrypt, file, {65536, threads}, secondPiece).status,
                  EncryptWriteFailed);
        EXPECT_EQ(run(Engine::Encrypt, file, {65536, threads}).status, EncryptNotText);
    }
}

// The same when the refusal is known only after the reader has seen the
// zero byte: the second piece's write waits for that read.
TEST(PiecesThatFail, KnownLateStillComeFirst) {
    std::mutex mutex;
    std::condition_variable seen;
    bool zeroRead = false;
    setReadGate([&](uint64_t bytesRead) {
        const std::lock_guard lock(mutex);
        zeroRead = zeroRead || bytesRead >= (size_t{128} << 10);
        seen.notify_all();
    });
    class HeldSink : public MemorySink {
      public:
        explicit HeldSink(const std::function<void()>& wait)
            : MemorySink(16 + 65536), wait_(wait) {}
        bool writeAll(const uint8_t* data, size_t size) override {
            if (!MemorySink::writeAll(data, size)) {
                wait_();
                return false;
            }
            return true;
        }

      private:
        std::function<void()> wait_;
    } sink([&] {
        std::unique_lock lock(mutex);
        seen.wait(lock, [&] { return zeroRead; });
    });
    TempDir dir;
    writeFile(dir / "in", std::string(200000, 't') + "\0"s);
    InputFile input;
    ASSERT_TRUE(input.open(dir / "in"));
    EXPECT_EQ(encryptKry(kKey, input, sink, {}, {65536, PieceThreads::Second}), EncryptWriteFailed);
    setReadGate({});
}

// Several pieces of the engines' own size: the thread at work for real.
TEST(EnginePieces, OfTheirOwnSizeGiveTheBytesOfOneThread) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < (size_t{3} << 20) + 1000) {
        text += std::string(random() % 90, char('A' + random() % 26)) + "\r\n";
    }
    const Outcome kry = run(Engine::Encrypt, text, {size_t{1} << 20, PieceThreads::Caller});
    ASSERT_EQ(kry.status, EncryptOk);
    EXPECT_EQ(run(Engine::Encrypt, text, {}), kry);
    const Outcome plain = run(Engine::Decrypt, kry.bytes, {size_t{1} << 20, PieceThreads::Caller});
    ASSERT_EQ(plain.status, DecryptOk);
    EXPECT_EQ(run(Engine::Decrypt, kry.bytes, {}), plain);
}

} // namespace
