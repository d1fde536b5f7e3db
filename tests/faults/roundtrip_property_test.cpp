// Decrypting the encryption of a random text file gives exactly what the
// text rules say: the text-mode plaintext (up to 0x1A, CR LF -> LF),
// filled with spaces to whole blocks, and LF -> CR LF. A file with a zero
// byte in its text, or text after its 0x1A, is refused and leaves the
// older output. The files are seeded, so a failure names its case.
#include "engine_runs.h"
#include "kry/text_mode.h"

#include <random>

namespace faults {
namespace {

// What is placed into the random text, at a random place unless said.
enum class Extra { None, EndOfText, Padding, Zero, CrLf };

struct FileCase {
    size_t size;
    uint32_t seed;
    Extra extra;
    size_t at = 0; // Padding: where it starts; CrLf: the offset the pair straddles
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) {
    static const char* const kNames[] = {"", ", 0x1A", ", 0x1A padding from ", ", zero byte",
                                         ", CR LF at "};
    os << "size " << c.size << ", seed " << c.seed << kNames[int(c.extra)];
    return c.extra == Extra::Padding || c.extra == Extra::CrLf ? os << c.at : os;
}

// Runs of the bytes that text mode treats specially, among ordinary ones.
ByteString randomFile(const FileCase& c) {
    std::mt19937 random(c.seed);
    static const char* const kPieces[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r"};
    ByteString file;
    while (file.size() < c.size) {
        const uint32_t pick = random() % 14;
        if (pick < 5) {
            file += kPieces[pick];
        } else if (pick < 7) {
            file += char(0x80 + random() % 0x80);
        } else {
            file += char('a' + random() % 26);
        }
    }
    file.resize(c.size);
    if (c.size == 0) {
        return file;
    }
    switch (c.extra) {
    case Extra::None:
        break;
    case Extra::EndOfText:
        file[random() % c.size] = '\x1A';
        break;
    case Extra::Padding:
        file.replace(c.at, ByteString::npos, c.size - c.at, '\x1A');
        break;
    case Extra::Zero:
        file[random() % c.size] = '\0';
        break;
    case Extra::CrLf:
        file[c.at - 1] = '\r';
        file[c.at] = '\n';
        break;
    }
    return file;
}

class RoundTrip : public testing::TestWithParam<FileCase> {};

TEST_P(RoundTrip, GivesTheTextRulesResultOrIsRefused) {
    ScratchDir scratch;
    const std::string input = scratch / "dopis.txt";
    const std::string kry = encryptedFileName(input);
    const ByteString file = randomFile(GetParam());
    writeFile(input, file);
    writeFile(kry, kOlderOutput);

    const uint8_t status = CEncrypt(kKey, input).status;
    ASSERT_EQ(status, model::encryptStatus(file));
    if (status == EncryptNotText) {
        EXPECT_TRUE(fileHolds(kry, kOlderOutput));
        EXPECT_EQ(entries(scratch.path()), (std::set<std::string>{"dopis.txt", "dopis.txt.kry"}));
        return;
    }
    ASSERT_TRUE(fileHolds(kry, model::encryptFile(kKey, file)));

    ASSERT_EQ(CDecrypt(kKey, kry).status, DecryptOk);
    EXPECT_TRUE(fileHolds(decryptedFileName(kry), model::roundTrip(file)));
    EXPECT_EQ(entries(scratch.path()),
              (std::set<std::string>{"dopis.txt", "dopis.txt.kry", "dopis.txt.dec"}));
}

std::vector<FileCase> fileCases() {
    std::vector<FileCase> cases;
    uint32_t seed = 1;
    // Around whole blocks, around the small buffers, around the engine's
    // own buffer and chunk size.
    const size_t edges[] = {16, 32, 64, 4096, 8192, kTextBufferSize, 2 * kTextBufferSize};
    cases.push_back({0, seed++, Extra::None});
    for (size_t edge : edges) {
        for (size_t size : {edge - 1, edge, edge + 1, edge + 15, edge + 17}) {
            cases.push_back({size, seed++, Extra::None});
        }
        cases.push_back({edge + 16, seed++, Extra::EndOfText});
        cases.push_back({edge + 16, seed++, Extra::Padding, edge - 3}); // padding over the edge
        cases.push_back({edge + 16, seed++, Extra::Zero});
        cases.push_back({edge + 40, seed++, Extra::CrLf, edge});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RandomFiles, RoundTrip, testing::ValuesIn(fileCases()));

} // namespace
} // namespace faults
