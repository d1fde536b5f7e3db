// The two ways the bulk calls of CAesCipher can run, exposed so tests can
// drive the reference fallback even on a processor with AES instructions.
#pragma once

#include "crypto/aes.h"

#include <cstddef>
#include <cstdint>

namespace aesbulk {

// Block by block through Cipher / InvCipher; works everywhere.
void cipherReference(CAesCipher& aes, const uint8_t* src, uint8_t* dst, size_t count);
void invCipherReference(CAesCipher& aes, const uint8_t* src, uint8_t* dst, size_t count);

// True when this build has the AES-NI path and the processor supports it.
bool hardwareAvailable();

// AES-NI path over the schedule in roundKey (nr rounds, 1..14); callable
// only when hardwareAvailable().
void cipherHardware(const uint8_t* roundKey, uint32_t nr, const uint8_t* src, uint8_t* dst,
                    size_t count);
void invCipherHardware(const uint8_t* roundKey, uint32_t nr, const uint8_t* src, uint8_t* dst,
                       size_t count);

} // namespace aesbulk
