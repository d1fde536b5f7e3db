// An input cut short by another program while a run reads it. Whenever
// the cut falls, the run must end as if the file had ended where its
// reads stopped: a complete output of a prefix of the input, never less
// than the part that survived the cut, and no temporary file.
#include "engine_runs.h"
#include "fifo_feeder.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <unistd.h>

namespace faults {
namespace {

constexpr size_t kFileSize = 32 << 20;
constexpr size_t kCutTo = (3 << 20) + 7; // not a whole number of blocks

// Each block its own number in hex digits: the text reads as itself, no
// block holds a zero byte, LF or space, and no two blocks are alike, so
// the output shows exactly how far the run got.
ByteString numberedBlocks(size_t size) {
    ByteString text(size, '0');
    for (size_t block = 0; block * 16 < size; ++block) {
        char digits[17];
        snprintf(digits, sizeof digits, "%016zx", block);
        text.replace(block * 16, std::min<size_t>(16, size - block * 16), digits,
                     std::min<size_t>(16, size - block * 16));
    }
    return text;
}

// The bulk cipher builds and reads the large files quickly; the round-trip
// test holds it to the byte-wise reference.
ByteString bulk(const ByteString& blocks, bool decipher) {
    CAesCipher aes = model::expandedCipher(kKey);
    ByteString result = blocks;
    auto* bytes = reinterpret_cast<uint8_t*>(result.data());
    if (decipher) {
        aes.InvCipherBlocks(bytes, bytes, result.size() / 16);
    } else {
        aes.CipherBlocks(bytes, bytes, result.size() / 16);
    }
    return result;
}

// Runs the engine and cuts the input once the temporary output has grown
// past its first megabyte, that is while the engine is reading.
uint8_t runAndCut(const EngineRun& run, const std::string& input, const fs::path& folder) {
    auto engine = std::async(std::launch::async, [&] { return run.run(input); });
    const bool cutInTime = waitFor([&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (isTemporary(entry.path().filename().string()) &&
                entry.file_size(error) > (1u << 20)) {
                return truncate(input.c_str(), kCutTo) == 0;
            }
        }
        return engine.wait_for(0s) == std::future_status::ready;
    });
    EXPECT_TRUE(cutInTime);
    return engine.get();
}

TEST(ShrinkingInput, EncryptionHoldsAPrefixOfTheText) {
    ScratchDir scratch;
    const std::string input = scratch / "dopis.txt";
    const ByteString text = numberedBlocks(kFileSize);
    writeFile(input, text);

    ASSERT_EQ(runAndCut(kEncryptRun, input, scratch.path()), EncryptOk);

    const ByteString kry = readFile(encryptedFileName(input));
    ASSERT_EQ(kry.compare(0, 16, kKey), 0);
    ByteString plain = bulk(kry.substr(16), true);
    plain.erase(plain.find_last_not_of(' ') + 1); // the fill; the text has no spaces
    EXPECT_GE(plain.size(), kCutTo);
    EXPECT_LT(plain.size(), kFileSize) << "the cut came after the run had read everything";
    EXPECT_EQ(text.compare(0, plain.size(), plain), 0);
    EXPECT_EQ(entries(scratch.path()).size(), 2u);
}

TEST(ShrinkingInput, DecryptionHoldsTheWholeBlocksOfAPrefix) {
    ScratchDir scratch;
    const std::string input = scratch / "dopis.kry";
    const ByteString text = numberedBlocks(kFileSize);
    writeFile(input, kKey + bulk(text, false));

    const uint8_t status = runAndCut(kDecryptRun, input, scratch.path());

    const ByteString decrypted = readFile(decryptedFileName(input));
    EXPECT_EQ(decrypted.size() % 16, 0u);
    EXPECT_EQ(text.compare(0, decrypted.size(), decrypted), 0);
    EXPECT_LT(decrypted.size(), kFileSize) << "the cut came after the run had read everything";
    if (status == DecryptIncomplete) {
        EXPECT_EQ(decrypted.size(), (kCutTo - 16) / 16 * 16); // the tail of the cut is dropped
    } else {
        EXPECT_EQ(status, DecryptOk); // the cut fell behind what had been read
        EXPECT_GE(decrypted.size(), kCutTo - 16);
    }
    EXPECT_EQ(entries(scratch.path()).size(), 2u);
}

} // namespace
} // namespace faults
