// Decrypting the encryption of a random file gives exactly what the text
// rules say: the text-mode plaintext (up to 0x1A, CR LF -> LF), filled
// with spaces to whole blocks, each block cut at its first zero byte, and
// LF -> CR LF. The files are seeded, so a failure names its case.
#include "engine_runs.h"
#include "text_mode.h"

#include <random>

namespace faults {
namespace {

struct FileCase {
    size_t size;
    uint32_t seed;
    bool endOfText; // a 0x1A somewhere in the file
    size_t crLfAt;  // a CR LF pair placed to straddle this offset, or 0
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) {
    return os << "size " << c.size << ", seed " << c.seed << (c.endOfText ? ", 0x1A" : "")
              << ", CR LF at " << c.crLfAt;
}

// Runs of the bytes that text mode treats specially, among ordinary ones.
ByteString randomFile(const FileCase& c) {
    std::mt19937 random(c.seed);
    static const char* const kPieces[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\0", "\0\0\0"};
    static const size_t kPieceSizes[] = {2, 1, 1, 3, 2, 1, 3};
    ByteString file;
    while (file.size() < c.size) {
        const uint32_t pick = random() % 16;
        if (pick < 7) {
            file.append(kPieces[pick], kPieceSizes[pick]);
        } else if (pick < 9) {
            file += char(0x80 + random() % 0x80);
        } else {
            file += char('a' + random() % 26);
        }
    }
    file.resize(c.size);
    for (char& byte : file) {
        byte = byte == '\x1A' ? 'z' : byte;
    }
    if (c.endOfText && c.size > 0) {
        file[random() % c.size] = '\x1A';
    }
    if (c.crLfAt > 0 && c.crLfAt < c.size) {
        file[c.crLfAt - 1] = '\r';
        file[c.crLfAt] = '\n';
    }
    return file;
}

class RoundTrip : public testing::TestWithParam<FileCase> {};

TEST_P(RoundTrip, GivesTheTextRulesResult) {
    ScratchDir scratch;
    const std::string input = scratch / "dopis.txt";
    const ByteString file = randomFile(GetParam());
    writeFile(input, file);

    ASSERT_EQ(CEncrypt(kKey, input).status, EncryptOk);
    const std::string kry = encryptedFileName(input);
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
    cases.push_back({0, seed++, false, 0});
    for (size_t edge : edges) {
        for (size_t size : {edge - 1, edge, edge + 1, edge + 15, edge + 17}) {
            cases.push_back({size, seed++, false, 0});
        }
        cases.push_back({edge + 16, seed++, true, 0});
        cases.push_back({edge + 40, seed++, false, edge});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RandomFiles, RoundTrip, testing::ValuesIn(fileCases()));

} // namespace
} // namespace faults
