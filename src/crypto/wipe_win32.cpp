// The one file of the crypto layer that needs <windows.h>: the system's own
// zeroing, which the compiler may not drop.
#include "crypto/secret_bytes.h"

#include <windows.h>

void wipeBytes(void* data, size_t size) noexcept {
    SecureZeroMemory(data, size);
}
