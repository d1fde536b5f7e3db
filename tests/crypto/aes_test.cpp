// The reference AES-128 against FIPS-197 (Appendices A.1, B and C.1), and
// the promises the engines lean on: round trips, fixed key length, and the
// unused tail of RoundKey.
#include "crypto/aes.h"
#include "crypto/aes_tables.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef ZUNO_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

// Nr goes in as the key length in bits, and setKeySize leaves the round count in it, so the
// assignment must come first and KeyExpansion last. The key must hold at least 16 bytes, as only
// its pointer is passed on.
CAesCipher expanded(const std::vector<uint8_t>& key) {
    CAesCipher aes;
    aes.Nr = 128;
    aes.setKeySize();
    aes.KeyExpansion(key.data());
    return aes;
}

// Loads the state through in, runs one block and reads out as hex, so results compare directly
// with the vectors. The object is not const because the block passes through its members; the
// block must hold at least 16 bytes.
std::string encrypt(CAesCipher& aes, const std::vector<uint8_t>& block) {
    std::memcpy(aes.in, block.data(), 16);
    aes.Cipher();
    return toHex(aes.out, 16);
}

std::string decrypt(CAesCipher& aes, const std::vector<uint8_t>& block) {
    std::memcpy(aes.in, block.data(), 16);
    aes.InvCipher();
    return toHex(aes.out, 16);
}

const std::string keyA1 = "2b7e151628aed2a6abf7158809cf4f3c";

// Sets no Nr beforehand, so this also pins what a freshly constructed object yields: 4 key words
// and 10 rounds.
TEST(AesKeySize, DerivesNkAndNrFromBits) {
    CAesCipher aes;
    aes.setKeySize();
    EXPECT_EQ(aes.Nk, 4u);
    EXPECT_EQ(aes.Nr, 10u);
}

// FIPS-197 Appendix A.1: w[0] .. w[43], each word as its four bytes.
TEST(AesKeyExpansion, MatchesAppendixA1) {
    const char* words[44] = {"2b7e1516", "28aed2a6", "abf71588", "09cf4f3c", "a0fafe17", "88542cb1",
                             "23a33939", "2a6c7605", "f2c295f2", "7a96b943", "5935807a", "7359f67f",
                             "3d80477d", "4716fe3e", "1e237e44", "6d7a883b", "ef44a541", "a8525b7f",
                             "b671253b", "db0bad00", "d4d1c6f8", "7c839d87", "caf2b8bc", "11f915bc",
                             "6d88a37a", "110b3efd", "dbf98641", "ca0093fd", "4e54f70e", "5f5fc9f3",
                             "84a64fb2", "4ea6dc4f", "ead27321", "b58dbad2", "312bf560", "7f8d292f",
                             "ac7766f3", "19fadc21", "28d12941", "575c006e", "d014f9a8", "c9ee2589",
                             "e13f0cc8", "b6630ca6"};
    // 10 rounds need 11 round keys of 4 words, hence 44 words or 176 bytes. Word w starts at byte
    // 4 * w: word 4, the first derived one, is bytes 16 to 19 and must read a0fafe17.
    const CAesCipher aes = expanded(fromHex(keyA1));
    for (int w = 0; w < 44; ++w)
        EXPECT_EQ(toHex(aes.RoundKey + 4 * w, 4), words[w]) << "word " << w;
}

// One known answer, used in both directions. The source becomes the test's name, so it must be
// unique and made of letters and digits.
struct BlockVector {
    const char* source;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

class Fips197Vector : public testing::TestWithParam<BlockVector> {};

TEST_P(Fips197Vector, CipherGivesCiphertext) {
    CAesCipher aes = expanded(fromHex(GetParam().key));
    EXPECT_EQ(encrypt(aes, fromHex(GetParam().plaintext)), GetParam().ciphertext);
}

TEST_P(Fips197Vector, InvCipherGivesPlaintext) {
    CAesCipher aes = expanded(fromHex(GetParam().key));
    EXPECT_EQ(decrypt(aes, fromHex(GetParam().ciphertext)), GetParam().plaintext);
}

INSTANTIATE_TEST_SUITE_P(
    Fips197, Fips197Vector,
    testing::Values(
        BlockVector{"AppendixB", "2b7e151628aed2a6abf7158809cf4f3c",
                    "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        BlockVector{"AppendixC1", "000102030405060708090a0b0c0d0e0f",
                    "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        // Zero bytes are ordinary key bytes: the all-zero key.
        BlockVector{"ZeroKey", "00000000000000000000000000000000",
                    "00000000000000000000000000000000", "66e94bd4ef8a2c3b884cfa59ca342b2e"}),
    [](const auto& info) { return std::string(info.param.source); });

std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = uint8_t(rng());
    return bytes;
}

// 20 keys with 20 blocks each give 400 round trips. The seed is fixed, so a failure repeats on the
// next run.
TEST(AesCipher, InvCipherUndoesCipher) {
    std::mt19937 rng(1);
    for (int k = 0; k < 20; ++k) {
        CAesCipher aes = expanded(randomBytes(rng, 16));
        for (int b = 0; b < 20; ++b) {
            const auto block = randomBytes(rng, 16);
            EXPECT_EQ(decrypt(aes, fromHex(encrypt(aes, block))), toHex(block.data(), 16));
        }
    }
}

// Runs another encryption and a decryption on the same object between two encryptions of one
// block. Anything a call left behind in the object that affected the next one would make the
// second result differ.
TEST(AesCipher, EqualBlocksGiveEqualResultsWhateverCameBefore) {
    std::mt19937 rng(2);
    CAesCipher aes = expanded(randomBytes(rng, 16));
    const auto block = randomBytes(rng, 16);
    const std::string first = encrypt(aes, block);
    encrypt(aes, randomBytes(rng, 16));
    decrypt(aes, randomBytes(rng, 16));
    EXPECT_EQ(encrypt(aes, block), first);
}

TEST(AesCipher, LeavesInAndRoundKeyUnchanged) {
    CAesCipher aes = expanded(fromHex(keyA1));
    // Covers all 240 bytes, not just the 176 of the schedule, so a stray write into the tail would
    // show as well.
    uint8_t roundKey[240];
    std::memcpy(roundKey, aes.RoundKey, sizeof roundKey);
    const auto block = fromHex("3243f6a8885a308d313198a2e0370734");
    encrypt(aes, block);
    // Checked after each direction separately, because decrypt loads in afresh and would hide a
    // change made by Cipher.
    EXPECT_EQ(toHex(aes.in, 16), toHex(block.data(), 16));
    decrypt(aes, block);
    EXPECT_EQ(toHex(aes.in, 16), toHex(block.data(), 16));
    EXPECT_EQ(std::memcmp(roundKey, aes.RoundKey, sizeof roundKey), 0);
}

TEST(AesKeyExpansion, LongerKeyStringGivesScheduleOfItsFirst16Bytes) {
    const auto key = fromHex(keyA1);
    ByteString longKey(key.begin(), key.end());
    // The explicit length 11 is needed because the literal starts with a zero byte; without it the
    // string would be empty and the key no longer than 16 bytes. Here longKey has 27.
    longKey += std::string("\0tail bytes", 11);

    CAesCipher fromString;
    fromString.setKeySize();
    fromString.KeyExpansion(longKey);
    const CAesCipher fromBytes = expanded(key);
    EXPECT_EQ(std::memcmp(fromString.RoundKey, fromBytes.RoundKey, 176), 0);
}

TEST(AesKeyExpansion, TailOfRoundKeyIsNeverTouchedNorRead) {
    const auto key = fromHex(keyA1);
    const auto block = fromHex("3243f6a8885a308d313198a2e0370734");
    CAesCipher clean = expanded(key);

    CAesCipher dirty;
    // Fills the array before expansion, so that any byte the expansion writes in the tail stands
    // out against 0xcc.
    std::memset(dirty.RoundKey, 0xcc, sizeof dirty.RoundKey);
    dirty.setKeySize();
    dirty.KeyExpansion(key.data());
    for (int i = 176; i < 240; ++i)
        ASSERT_EQ(dirty.RoundKey[i], 0xcc) << "byte " << i;
    // The two objects share a schedule but were given different treatment past byte 175, so equal
    // results in both directions show that the tail plays no part.
    EXPECT_EQ(encrypt(dirty, block), encrypt(clean, block));
    EXPECT_EQ(decrypt(dirty, block), decrypt(clean, block));
}

// Guards the typed tables against a slip: S(x) is the affine map of x's
// inverse in GF(2^8) (FIPS-197 section 5.1.1).
TEST(AesTables, SBoxFollowsItsDefinitionAndInverseUndoesIt) {
    // Multiplies in GF(2^8) by shifting and adding: a doubles at each step, and 0x1b is folded in
    // when its top bit falls out. For mul(0x80, 2) the low bit of b is clear, a becomes 0x1b, and
    // the next step adds it, giving 0x1b.
    auto mul = [](uint8_t a, uint8_t b) {
        uint8_t r = 0;
        for (; b; b >>= 1, a = uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0)))
            if (b & 1)
                r ^= a;
        return r;
    };
    for (int x = 0; x < 256; ++x) {
        // Finds the inverse by trying every y. Zero has none and keeps 0, which is what the
        // definition prescribes for it.
        uint8_t inv = 0;
        for (int y = 1; y < 256 && x != 0; ++y)
            if (mul(uint8_t(x), uint8_t(y)) == 1)
                inv = uint8_t(y);
        uint8_t s = 0;
        for (int i = 0; i < 8; ++i) {
            // Bit i is the xor of five bits of the inverse, with indexes wrapping at 8, and bit i
            // of 0x63. For x = 0 this leaves 0x63; for x = 1 the inverse is 1, which spreads to
            // 0x1f, and 0x1f ^ 0x63 = 0x7c.
            const int bit = ((inv >> i) ^ (inv >> ((i + 4) % 8)) ^ (inv >> ((i + 5) % 8)) ^
                             (inv >> ((i + 6) % 8)) ^ (inv >> ((i + 7) % 8)) ^ (0x63 >> i)) &
                            1;
            s = uint8_t(s | bit << i);
        }
        ASSERT_EQ(sBox[x], s) << "x = " << x;
        ASSERT_EQ(invSBox[sBox[x]], x) << "x = " << x;
    }
    // Each constant doubles the one before, beginning with 1 at index 1; index 0 is not checked.
    // Doubling 0x80 at index 8 overflows the byte, so index 9 is 0x1b and index 10 is 0x36.
    uint8_t power = 1;
    for (int j = 1; j <= 10; ++j, power = mul(power, 2))
        EXPECT_EQ(Rcon[j], power) << "j = " << j;
}

#ifdef ZUNO_HAVE_OPENSSL
// ECB treats blocks independently, so one call over 128 bytes yields eight answers that can be
// compared with single-block calls.
TEST(AesCipher, AgreesWithOpenSslOnRandomKeysAndBlocks) {
    std::mt19937 rng(3);
    for (int k = 0; k < 50; ++k) {
        const auto key = randomBytes(rng, 16);
        const auto plain = randomBytes(rng, 16 * 8);
        std::vector<uint8_t> expected(plain.size());
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int written = 0;
        ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr), 1);
        // The input is whole blocks and no final call follows, so padding has nothing to add; the
        // single update delivers all 128 bytes.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        ASSERT_EQ(
            EVP_EncryptUpdate(ctx, expected.data(), &written, plain.data(), int(plain.size())), 1);
        EVP_CIPHER_CTX_free(ctx);

        CAesCipher aes = expanded(key);
        for (size_t b = 0; b < plain.size(); b += 16) {
            const std::vector<uint8_t> block(plain.begin() + b, plain.begin() + b + 16);
            ASSERT_EQ(encrypt(aes, block), toHex(expected.data() + b, 16));
            const std::vector<uint8_t> sealed(expected.begin() + b, expected.begin() + b + 16);
            ASSERT_EQ(decrypt(aes, sealed), toHex(block.data(), 16));
        }
    }
}
#endif

} // namespace
