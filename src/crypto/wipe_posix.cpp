/*
 * Zeroes memory through explicit_bzero, whose writes the optimiser must keep.
 */
#include "crypto/secret_bytes.h"

#include <string.h>

void wipeBytes(void* data, size_t size) noexcept {
    explicit_bzero(data, size);
}
