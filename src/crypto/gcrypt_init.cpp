#include "crypto/gcrypt_init.h"

#include <gcrypt.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The library's notes (on Windows: advice about disk statistics for its
// entropy pool) would land among the program's own messages; failures
// reach us through return codes anyway.
void quietLog(void* /*opaque*/, int level, const char* format, va_list args) {
    if (level >= GCRY_LOG_ERROR) {
        std::vfprintf(stderr, format, args);
    }
}

} // namespace

void initGcrypt() {
    static std::once_flag once;
    std::call_once(once, [] {
        gcry_set_log_handler(quietLog, nullptr);
        if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
            std::abort();
        }
        // Keys live in ordinary memory and are wiped by hand: the secure
        // pool is small and needs privileges a user does not have.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}
