// Where bcrypt_pbkdf branches or indexes memory on the passphrase: marked
// undefined for Valgrind's memcheck, which reports every jump and address
// that depends on it. Blowfish's S-box lookups do, by their definition, and
// are the suppression file's one entry; any other report fails the suite's
// Valgrind run. Outside Valgrind the marks do nothing.
#include "crypto/bcrypt_pbkdf.h"

#include <gtest/gtest.h>
#include <valgrind/memcheck.h>

namespace {

// Two rounds: the second one's XOR into the sum is covered too.
TEST(BcryptPbkdfConstantTime, OnlyTheSBoxesFollowThePassphrase) {
    uint8_t passphrase[] = "correct horse battery staple";
    const uint8_t salt[16] = {1, 2, 3};
    uint8_t key[32];
    VALGRIND_MAKE_MEM_UNDEFINED(passphrase, sizeof passphrase);
    ASSERT_TRUE(bcryptPbkdf(passphrase, sizeof passphrase, salt, sizeof salt, 2, key, sizeof key));
    VALGRIND_MAKE_MEM_DEFINED(key, sizeof key);
    VALGRIND_MAKE_MEM_DEFINED(passphrase, sizeof passphrase);
}

} // namespace
