// The byte-wise reference AES of FIPS-197: key schedule, cipher and the
// straightforward inverse cipher, one block per call.
#include "crypto/aes.h"

#include "crypto/aes_tables.h"
#include "crypto/secret_bytes.h"

namespace {

// Multiplication by x in GF(2^8), FIPS-197 section 4.2.1.
uint8_t xtime(uint8_t x) {
    // Doubling 0x57 gives 0xAE. Doubling 0xAE gives 0x15C, which the reduction turns into 0x147
    // and the cast cuts to 0x47.
    return uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

} // namespace

// Nk must be taken first, while Nr still holds bits: 128 gives Nk 4 and Nr 10, 256 gives 8 and 14.
// Call it once for each key size stored, since a second call would read the round count as bits.
void CAesCipher::setKeySize() {
    Nk = Nr / 32;
    Nr = Nk + 6;
}

CAesCipher::~CAesCipher() {
    wipeBytes(RoundKey, sizeof RoundKey);
}

void CAesCipher::KeyExpansion(const ByteString& key) {
    KeyExpansion(reinterpret_cast<const uint8_t*>(key.data()));
}

void CAesCipher::KeyExpansion(const uint8_t* key) {
    for (uint32_t i = 0; i < 4 * Nk; ++i)
        RoundKey[i] = key[i];

    // The schedule fills 16 * (Nr + 1) bytes: 176 for ten rounds, and the whole 240-byte array for
    // fourteen.
    for (uint32_t i = Nk; i < Nb * (Nr + 1); ++i) {
        uint8_t temp[4];
        for (int j = 0; j < 4; ++j)
            temp[j] = RoundKey[4 * (i - 1) + j];
        if (i % Nk == 0) {
            // temp[0] is overwritten before temp[3] needs its old value. As i starts at Nk, the
            // Rcon index starts at 1; with Nk 4 it ends at 10.
            const uint8_t first = temp[0];
            temp[0] = uint8_t(sBox[temp[1]] ^ Rcon[i / Nk]);
            temp[1] = sBox[temp[2]];
            temp[2] = sBox[temp[3]];
            temp[3] = sBox[first];
        } else if (Nk > 6 && i % Nk == 4) {
            for (int j = 0; j < 4; ++j)
                temp[j] = sBox[temp[j]];
        }
        for (int j = 0; j < 4; ++j)
            RoundKey[4 * i + j] = RoundKey[4 * (i - Nk) + j] ^ temp[j];
    }
}

void CAesCipher::Cipher() {
    // The state is filled column by column, so in[1] lands in row 1 of column 0, and in[4] in row
    // 0 of column 1.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            state[r][c] = in[r + 4 * c];

    AddRoundKey(0);
    for (uint32_t round = 1; round < Nr; ++round) {
        SubBytes();
        ShiftRows();
        MixColumns();
        AddRoundKey(round);
    }
    // The last round has no MixColumns, which is why it stands outside the loop.
    SubBytes();
    ShiftRows();
    AddRoundKey(Nr);

    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[r + 4 * c] = state[r][c];
}

void CAesCipher::InvCipher() {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            state[r][c] = in[r + 4 * c];

    AddRoundKey(Nr);
    // round is unsigned, so the loop relies on Nr being at least 1 and stops on reaching 0.
    for (uint32_t round = Nr - 1; round >= 1; --round) {
        InvShiftRows();
        InvSubBytes();
        // The key is added before the columns are unmixed, so the schedule serves both directions
        // as it was expanded.
        AddRoundKey(round);
        InvMixColumns();
    }
    InvShiftRows();
    InvSubBytes();
    AddRoundKey(0);

    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[r + 4 * c] = state[r][c];
}

void CAesCipher::AddRoundKey(uint32_t round) {
    for (uint32_t c = 0; c < Nb; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            state[r][c] ^= RoundKey[16 * round + 4 * c + r];
}

void CAesCipher::SubBytes() {
    for (auto& row : state)
        for (auto& b : row)
            b = sBox[b];
}

void CAesCipher::InvSubBytes() {
    for (auto& row : state)
        for (auto& b : row)
            b = invSBox[b];
}

// Row r turns left by r places: row 1 goes from a b c d to b c d a. The copy is needed because the
// row is overwritten while it is still being read.
void CAesCipher::ShiftRows() {
    for (int r = 1; r < 4; ++r) {
        uint8_t old[4];
        for (int c = 0; c < 4; ++c)
            old[c] = state[r][c];
        for (int c = 0; c < 4; ++c)
            state[r][c] = old[(c + r) % 4];
    }
}

void CAesCipher::InvShiftRows() {
    for (int r = 1; r < 4; ++r) {
        uint8_t old[4];
        for (int c = 0; c < 4; ++c)
            old[c] = state[r][c];
        for (int c = 0; c < 4; ++c)
            state[r][(c + r) % 4] = old[c];
    }
}

void CAesCipher::MixColumns() {
    for (int c = 0; c < 4; ++c) {
        const uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
        const uint8_t t = a0 ^ a1 ^ a2 ^ a3;
        // a0 ^ t leaves a1 ^ a2 ^ a3, and the doubled a0 ^ a1 completes 2*a0 + 3*a1 + a2 + a3 with
        // a single xtime.
        state[0][c] = a0 ^ t ^ xtime(a0 ^ a1);
        state[1][c] = a1 ^ t ^ xtime(a1 ^ a2);
        state[2][c] = a2 ^ t ^ xtime(a2 ^ a3);
        state[3][c] = a3 ^ t ^ xtime(a3 ^ a0);
    }
}

void CAesCipher::InvMixColumns() {
    for (int c = 0; c < 4; ++c) {
        // The multiples by 2, 4 and 8 come from repeated doubling, and the larger factors are sums
        // of them, as 0x0e = 8 + 4 + 2. All are taken before the column is overwritten.
        uint8_t a[4], x2[4], x4[4], x8[4];
        for (int r = 0; r < 4; ++r) {
            a[r] = state[r][c];
            x2[r] = xtime(a[r]);
            x4[r] = xtime(x2[r]);
            x8[r] = xtime(x4[r]);
        }
        for (int r = 0; r < 4; ++r) {
            const int r1 = (r + 1) % 4, r2 = (r + 2) % 4, r3 = (r + 3) % 4;
            const uint8_t e = x8[r] ^ x4[r] ^ x2[r];   // {0e}
            const uint8_t b = x8[r1] ^ x2[r1] ^ a[r1]; // {0b}
            const uint8_t d = x8[r2] ^ x4[r2] ^ a[r2]; // {0d}
            const uint8_t n = x8[r3] ^ a[r3];          // {09}
            state[r][c] = e ^ b ^ d ^ n;
        }
    }
}
