// Blowfish (Schneier, 1993) with the expensive key schedule of bcrypt,
// "eksblowfish", which bcrypt_pbkdf needs and no library exposes. Its
// rounds index the S-boxes by the data they encrypt: that is Blowfish's
// own definition, and no rewrite of the lookups keeps the cipher.
#pragma once

#include <cstddef>
#include <cstdint>

struct BlowfishState {
    uint32_t p[18];
    uint32_t s[4][256];
};

// The digits of pi that every key schedule starts from.
extern const BlowfishState kBlowfishInitial;

class Blowfish {
  public:
    // The initial state, before any key.
    Blowfish();
    ~Blowfish();
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    // Blowfish's own key schedule: initial state, then expand(key).
    static void standardKey(Blowfish& cipher, const uint8_t* key, size_t keySize);

    // The schedule's step: key into the P-array, then P and the S-boxes
    // replaced by encryptions of their state mixed with the salt. Both are
    // read cyclically as big-endian words; an empty salt is all zeros.
    void expand(const uint8_t* key, size_t keySize, const uint8_t* salt = nullptr,
                size_t saltSize = 0);

    // One 64-bit block, as two big-endian halves.
    void encrypt(uint32_t& left, uint32_t& right) const;

  private:
    uint32_t f(uint32_t x) const;

    BlowfishState state_;
};
