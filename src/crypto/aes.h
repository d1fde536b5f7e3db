// AES-128 (FIPS-197), one block per call, no chaining between blocks.
// Cipher and InvCipher are the byte-wise reference; CipherBlocks and
// InvCipherBlocks do many blocks per call with the processor's AES
// instructions where it has them, giving the same bytes.
#pragma once

#include "crypto/byte_string.h"

#include <cstddef>
#include <cstdint>

class CAesCipher {
  public:
    CAesCipher() = default;
    CAesCipher(const CAesCipher&) = default;
    CAesCipher& operator=(const CAesCipher&) = default;
    ~CAesCipher(); // wipes the key schedule

    uint32_t Nr = 128; // key size in bits until the owner derives Nk and Nr
    uint32_t Nk = 0;
    uint8_t RoundKey[240] = {};
    uint8_t state[4][4] = {};
    uint8_t in[16] = {};
    uint8_t out[16] = {};

    // Sets Nk = Nr / 32 and Nr = Nk + 6 from the key size held in Nr.
    void setKeySize();

    // Reads the first 4 * Nk bytes of key; Nk and Nr must be set.
    void KeyExpansion(const ByteString& key);
    void KeyExpansion(const uint8_t* key);

    void Cipher();    // in -> out
    void InvCipher(); // in -> out

    // count blocks of 16 bytes from src to dst (which may be the same).
    void CipherBlocks(const uint8_t* src, uint8_t* dst, size_t count);
    void InvCipherBlocks(const uint8_t* src, uint8_t* dst, size_t count);

    // True when the bulk calls use the processor's AES instructions.
    static bool hasHardwareAes();

  private:
    void AddRoundKey(uint32_t round);
    void SubBytes();
    void ShiftRows();
    void MixColumns();
    void InvSubBytes();
    void InvShiftRows();
    void InvMixColumns();
};
