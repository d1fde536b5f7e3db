// Blowfish against Eric Young's published ECB vectors and libgcrypt's own
// Blowfish, and bcrypt_pbkdf against the vectors of OpenBSD's regression
// test (regress/lib/libutil/bcrypt_pbkdf), the key derivation of every
// passphrase-protected OpenSSH key.
#include "crypto/bcrypt_pbkdf.h"
#include "crypto/blowfish.h"
#include "support/hex.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Two layers are checked from the bottom up: the Blowfish block cipher first, then the key
// derivation. Keys, blocks and results are kept as hex, decoded on the way in and encoded again
// for comparison, so a failure prints readable values. The published vectors and the libgcrypt
// comparison share encryptHex, which keys a fresh cipher for each block. The derivation tests call
// bcryptPbkdf directly, first against known keys, then for the layout of longer output and for
// arguments it must refuse.
struct BlockCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's test vectors for Blowfish, 64-bit keys.
const BlockCase kBlocks[] = {
    {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
};

// The first byte is the highest: 01 23 45 67 gives 0x01234567. The casts come before the shifts
// because a byte would otherwise be promoted to signed int, where a shift by 24 can reach the sign
// bit. Four readable bytes are required.
uint32_t be32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The block must hold 8 bytes, as both halves are read without a length check.
std::string encryptHex(const std::vector<uint8_t>& key, const std::vector<uint8_t>& block) {
    Blowfish cipher;
    Blowfish::standardKey(cipher, key.data(), key.size());
    uint32_t l = be32(block.data());
    uint32_t r = be32(block.data() + 4);
    // Both halves are enciphered in place, so l and r hold the ciphertext from here on.
    cipher.encrypt(l, r);
    uint8_t out[8];
    for (int i = 0; i < 4; ++i) {
        // Shifts of 24, 16, 8 and 0 write each half highest byte first, the reverse of be32.
        out[i] = uint8_t(l >> (24 - 8 * i));
        out[4 + i] = uint8_t(r >> (24 - 8 * i));
    }
    return toHex(out, 8);
}

TEST(Blowfish, MatchesPublishedVectors) {
    for (const BlockCase& c : kBlocks) {
        EXPECT_EQ(encryptHex(fromHex(c.key), fromHex(c.plain)), c.cipher) << c.key;
    }
}

// Every word of the pi tables and the key schedule's cycling of a key
// whose length is no multiple of four, against an independent Blowfish.
TEST(Blowfish, MatchesLibgcrypt) {
    // Libgcrypt wants this call before any other, as it initialises the library; a null argument
    // asks for no minimum version.
    ASSERT_NE(gcry_check_version(nullptr), nullptr);
    // The fixed seed gives the same keys and blocks on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // With 5 and 23 bytes the key wraps around in the middle of a 32-bit word; 56 bytes is
    // Blowfish's longest standard key, 448 bits.
    for (size_t keySize : {5u, 16u, 23u, 56u}) {
        std::vector<uint8_t> key(keySize);
        std::vector<uint8_t> block(8);
        for (auto& b : key) {
            b = uint8_t(random());
        }
        for (auto& b : block) {
            b = uint8_t(random());
        }
        gcry_cipher_hd_t handle = nullptr;
        ASSERT_EQ(gcry_cipher_open(&handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0), 0);
        ASSERT_EQ(gcry_cipher_setkey(handle, key.data(), key.size()), 0) << keySize;
        uint8_t expected[8];
        // In ECB mode a single 8-byte block depends on nothing but the key, so it can be compared
        // directly with encryptHex.
        ASSERT_EQ(gcry_cipher_encrypt(handle, expected, 8, block.data(), 8), 0);
        gcry_cipher_close(handle);
        EXPECT_EQ(encryptHex(key, block), toHex(expected, 8)) << keySize;
    }
}

// The passphrase and salt are std::string because their length counts and they may hold zero
// bytes; the expected key's length also sets how much output is requested.
struct KdfCase {
    std::string passphrase;
    std::string salt;
    unsigned rounds;
    const char* key;
};

// Inputs with a zero byte need an explicit length, since a bare literal would be cut at the first
// zero: "\0" would become an empty string, and "pass\0wor" just "pass".
const KdfCase kKdf[] = {
    {"password", "salt", 4, "5bbc74b59ca91f2ec64fa1bf91352b2dd3eaf925994e28acf772f46e658aa8c1"},
    {"password", std::string("\0", 1), 4, "c17159386d1658d139fb21d3b876506d"},
    {std::string("\0", 1), "salt", 4, "6051be18c2f4f82cbf0efee5471b4bb9"},
    {std::string("password\0", 9), std::string("salt\0", 5), 4,
     "7410e44cf4fa07bfaac8a928b1727fac001375e7bf7384370f48efd121743050"},
    {std::string("pass\0wor", 8), std::string("sa\0l", 4), 4, "c2bffd9db38f6569efef4372f4de83c0"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4, "4ba4ac3925c0e8d7f0cdb6bb1684a56f"},
    // 64 bytes: two blocks interleaved byte by byte.
    {"password", "salt", 8,
     "e1367ec5151a33faac4cc1c144cd23fa15d5548493ecc99b9b5d9c0d3b27bec7"
     "6227ea66088b849b20ab7aa478010246e74bba51723fefa9f9474d6508845e8d"},
    {"password", "salt", 42, "83b115e55c3b400895828ae572cc603e"},
    // A passphrase far longer than Blowfish's 72-byte key.
    {"Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor incididunt "
     "ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation "
     "ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in "
     "reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. Excepteur "
     "sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id "
     "est laborum.",
     std::string("salis\0", 6), 8, "10978b07253df57f71a162eb0e8ad30a"},
};

TEST(BcryptPbkdf, MatchesOpenBsdVectors) {
    for (const KdfCase& c : kKdf) {
        // Two hex digits make one byte, so an expected key of 32 digits asks for 16 bytes.
        std::vector<uint8_t> out(fromHex(c.key).size());
        ASSERT_TRUE(bcryptPbkdf(reinterpret_cast<const uint8_t*>(c.passphrase.data()),
                                c.passphrase.size(),
                                reinterpret_cast<const uint8_t*>(c.salt.data()), c.salt.size(),
                                c.rounds, out.data(), out.size()));
        EXPECT_EQ(toHex(out.data(), out.size()), c.key) << c.rounds << " " << c.salt;
    }
}

// An aes256-ctr key and its counter, 48 bytes: each of the two blocks gives
// every other byte, so the first half must not simply repeat the 32-byte key.
TEST(BcryptPbkdf, LongerOutputInterleavesBlocks) {
    const uint8_t salt[] = {1, 2, 3};
    uint8_t short32[32];
    uint8_t long48[48];
    ASSERT_TRUE(bcryptPbkdf(reinterpret_cast<const uint8_t*>("pw"), 2, salt, 3, 2, short32, 32));
    ASSERT_TRUE(bcryptPbkdf(reinterpret_cast<const uint8_t*>("pw"), 2, salt, 3, 2, long48, 48));
    // Two blocks share the 48 bytes, and the first one fills the even positions 0 to 46, which is
    // 24 bytes. The 32-byte key is that same block in plain order, so its byte 5 must turn up at
    // position 10.
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(long48[2 * i], short32[i]) << i;
    }
}

TEST(BcryptPbkdf, RefusesWhatNoKeyFileHolds) {
    const uint8_t salt[16] = {};
    struct Case {
        size_t saltSize;
        unsigned rounds;
        size_t outSize;
    };
    // Each row spoils one argument and keeps the others usable: no rounds, an empty salt, no
    // output, and 1025 bytes, one more than 32 blocks of 32.
    const Case cases[] = {{16, 0, 32}, {0, 16, 32}, {16, 16, 0}, {16, 16, 1025}};
    for (const Case& c : cases) {
        // The extra byte gives the check below something to read even when the output size is 0.
        std::vector<uint8_t> buffer(c.outSize + 1, 0xAA);
        EXPECT_FALSE(bcryptPbkdf(reinterpret_cast<const uint8_t*>("pw"), 2, salt, c.saltSize,
                                 c.rounds, buffer.data(), c.outSize));
        // The fill byte must survive: a refused call may not have begun writing the key.
        EXPECT_EQ(buffer[0], 0xAA);
    }
}

} // namespace
