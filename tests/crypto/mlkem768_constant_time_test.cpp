// Whether ML-KEM-768 branches or indexes memory on a secret: the secret
// inputs are marked undefined for Valgrind's memcheck, which then reports
// every jump and every address that depends on them (the suite's
// Valgrind run fails on any report). Outside Valgrind the marks do
// nothing and the test only runs the three operations.
#include "crypto/mlkem768.h"

#include <gtest/gtest.h>
#include <valgrind/memcheck.h>

#include <cstring>

namespace {

// What the caller may look at: the public outputs, and a secret once it is
// only to be compared.
template <typename T> void declassify(T* data, size_t size) {
    VALGRIND_MAKE_MEM_DEFINED(data, size);
}

template <typename T> void classify(T* data, size_t size) {
    VALGRIND_MAKE_MEM_UNDEFINED(data, size);
}

constexpr size_t kSecretKeyPart = 1152; // s-hat at the start of dk
constexpr size_t kZ = mlkem768::kDecapsKeySize - 32;

struct KemRun {
    uint8_t ek[mlkem768::kEncapsKeySize];
    SecretBytes dk;
    uint8_t c[mlkem768::kCiphertextSize];
    uint8_t shared[32];

    KemRun() {
        uint8_t d[32] = {1}, z[32] = {2}, m[32] = {3};
        classify(d, sizeof d);
        classify(z, sizeof z);
        mlkem768::keyGen(d, z, ek, dk);
        declassify(ek, sizeof ek);
        declassify(dk.data(), dk.size());
        classify(m, sizeof m);
        EXPECT_TRUE(mlkem768::encaps(ek, m, shared, c));
        declassify(c, sizeof c);
        declassify(shared, sizeof shared);
    }

    // Decapsulation with s-hat and z secret; ek and its hash inside dk are public.
    void decaps(const uint8_t* ciphertext, uint8_t out[32]) {
        classify(dk.data(), kSecretKeyPart);
        classify(dk.data() + kZ, 32);
        EXPECT_TRUE(mlkem768::decaps(dk, ciphertext, out));
        declassify(out, 32);
        declassify(dk.data(), dk.size());
    }
};

TEST(MlKem768ConstantTime, ValidCiphertext) {
    KemRun run;
    uint8_t opened[32];
    run.decaps(run.c, opened);
    EXPECT_EQ(std::memcmp(opened, run.shared, 32), 0);
}

// The implicit rejection's path: the choice must not show which one was taken.
TEST(MlKem768ConstantTime, RejectedCiphertext) {
    KemRun run;
    uint8_t changed[mlkem768::kCiphertextSize];
    std::memcpy(changed, run.c, sizeof changed);
    changed[100] ^= 4;
    uint8_t opened[32];
    run.decaps(changed, opened);
    EXPECT_NE(std::memcmp(opened, run.shared, 32), 0);
}

} // namespace
