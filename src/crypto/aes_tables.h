// Constants of AES shared by the reference cipher and its tests: the state
// width, the S-box, its inverse and the round-constant bytes.
#pragma once

#include <cstdint>

inline constexpr uint32_t Nb = 4; // columns of the state, words per round key

extern const uint8_t sBox[256];
extern const uint8_t invSBox[256];
extern const uint8_t Rcon[11]; // indexed by i / Nk; entries 1..10 are used
