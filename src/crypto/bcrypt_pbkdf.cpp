/*
 * Derives up to 1,024 key bytes from a passphrase and a salt. The passphrase is hashed once; for
 * each 32-byte block the salt is hashed with a block counter, bcryptHash runs on the two digests,
 * and further rounds are XORed in. The finished blocks are interleaved over the output, not laid
 * end to end.
 */
#include "crypto/bcrypt_pbkdf.h"

#include "crypto/blowfish.h"
#include "crypto/gcrypt_init.h"
#include "crypto/secret_bytes.h"

#include <gcrypt.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kHashSize = 32;
constexpr size_t kSha512Size = 64;
constexpr size_t kMaxOut = 1024;
constexpr size_t kMaxSalt = 1 << 20;
// bcrypt's constant text, encrypted 64 times under the derived state.
constexpr char kMagic[] = "OxychromaticBlowfishSwatDynamite";

void sha512(const uint8_t* data, size_t size, uint8_t out[kSha512Size]) {
    gcry_md_hash_buffer(GCRY_MD_SHA512, out, data, size);
}

// One bcrypt hash of the passphrase's and the salt's SHA-512 digests.
void bcryptHash(const uint8_t pass[kSha512Size], const uint8_t salt[kSha512Size],
                uint8_t out[kHashSize]) {
    Blowfish cipher;
    // Only this first schedule mixes in the salt as data; the 128 below use it, then the
    // passphrase, as plain keys. They are the cost of the hash, and their order decides the
    // result.
    cipher.expand(pass, kSha512Size, salt, kSha512Size);
    for (int i = 0; i < 64; ++i) {
        cipher.expand(salt, kSha512Size);
        cipher.expand(pass, kSha512Size);
    }
    uint32_t words[kHashSize / 4];
    for (size_t i = 0; i < kHashSize / 4; ++i) {
        const auto* b = reinterpret_cast<const uint8_t*>(kMagic) + 4 * i;
        // Big-endian load: the first four characters, "Oxyc", become 0x4F787963.
        words[i] = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    for (int round = 0; round < 64; ++round) {
        for (size_t i = 0; i < kHashSize / 4; i += 2) {
            cipher.encrypt(words[i], words[i + 1]);
        }
    }
    // The words go out little-endian: bcrypt_pbkdf's own choice.
    for (size_t i = 0; i < kHashSize / 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            out[4 * i + k] = uint8_t(words[i] >> (8 * k));
        }
    }
    wipeBytes(words, sizeof words);
}

} // namespace

bool bcryptPbkdf(const uint8_t* passphrase, size_t passphraseSize, const uint8_t* salt,
                 size_t saltSize, unsigned rounds, uint8_t* out, size_t outSize) {
    if (rounds == 0 || outSize == 0 || outSize > kMaxOut || saltSize == 0 || saltSize > kMaxSalt) {
        return false;
    }
    initGcrypt();
    // The number of blocks, and the bytes each one gives. For outSize 48 that is 2 blocks of 24
    // bytes. As stride is rounded up, perBlock never exceeds the 32 bytes a block has.
    const size_t stride = (outSize + kHashSize - 1) / kHashSize;
    const size_t perBlock = (outSize + stride - 1) / stride;

    uint8_t passHash[kSha512Size];
    uint8_t saltHash[kSha512Size];
    uint8_t block[kHashSize];
    uint8_t sum[kHashSize];
    sha512(passphrase, passphraseSize, passHash);
    std::vector<uint8_t> countSalt(salt, salt + saltSize);
    countSalt.resize(saltSize + 4);

    for (uint32_t count = 1; count <= stride; ++count) {
        for (int k = 0; k < 4; ++k) {
            // The block number follows the salt as four big-endian bytes, counting from 1, so each
            // block starts from a different salt digest.
            countSalt[saltSize + k] = uint8_t(count >> (24 - 8 * k));
        }
        sha512(countSalt.data(), countSalt.size(), saltHash);
        bcryptHash(passHash, saltHash, block);
        memcpy(sum, block, sizeof sum);
        for (unsigned r = 1; r < rounds; ++r) {
            // The next salt is the hash of the last block, not of the running sum.
            sha512(block, sizeof block, saltHash);
            bcryptHash(passHash, saltHash, block);
            for (size_t i = 0; i < kHashSize; ++i) {
                sum[i] ^= block[i];
            }
        }
        // Output byte i * stride + (count - 1) comes from this block's byte i.
        for (size_t i = 0; i < perBlock; ++i) {
            const size_t at = i * stride + (count - 1);
            // The last column can run past the end: with outSize 33, stride is 2 and perBlock 17,
            // so block 2 would reach index 33.
            if (at < outSize) {
                out[at] = sum[i];
            }
        }
    }
    wipeBytes(passHash, sizeof passHash);
    wipeBytes(saltHash, sizeof saltHash);
    wipeBytes(block, sizeof block);
    wipeBytes(sum, sizeof sum);
    return true;
}
