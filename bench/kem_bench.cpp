// Time of one ML-KEM-768 key generation, encapsulation and decapsulation,
// and of one X-Wing encapsulation and decapsulation (the work an age header
// for a post-quantum key costs on each side).
#include "age/xwing.h"
#include "crypto/mlkem768.h"

#include <benchmark/benchmark.h>

namespace {

const uint8_t kD[32] = {1}, kZ[32] = {2}, kM[32] = {3};

void mlkemKeyGen(benchmark::State& st) {
    uint8_t ek[mlkem768::kEncapsKeySize];
    SecretBytes dk;
    for (auto _ : st) {
        mlkem768::keyGen(kD, kZ, ek, dk);
        benchmark::DoNotOptimize(ek);
    }
}

void mlkemEncaps(benchmark::State& st) {
    uint8_t ek[mlkem768::kEncapsKeySize], shared[32], c[mlkem768::kCiphertextSize];
    SecretBytes dk;
    mlkem768::keyGen(kD, kZ, ek, dk);
    for (auto _ : st) {
        benchmark::DoNotOptimize(mlkem768::encaps(ek, kM, shared, c));
    }
}

void mlkemDecaps(benchmark::State& st) {
    uint8_t ek[mlkem768::kEncapsKeySize], shared[32], c[mlkem768::kCiphertextSize];
    SecretBytes dk;
    mlkem768::keyGen(kD, kZ, ek, dk);
    mlkem768::encaps(ek, kM, shared, c);
    for (auto _ : st) {
        benchmark::DoNotOptimize(mlkem768::decaps(dk, c, shared));
    }
}

void xwingEncapsulate(benchmark::State& st) {
    uint8_t pk[age::xwing::kPublicKeySize], shared[32], enc[age::xwing::kEncSize];
    age::xwing::publicKey(kD, pk);
    for (auto _ : st) {
        benchmark::DoNotOptimize(age::xwing::encapsulate(pk, shared, enc));
    }
}

// The seed is expanded into both key pairs on every call, as an identity
// opening a file does.
void xwingDecapsulate(benchmark::State& st) {
    uint8_t pk[age::xwing::kPublicKeySize], shared[32], enc[age::xwing::kEncSize];
    age::xwing::publicKey(kD, pk);
    age::xwing::encapsulate(pk, shared, enc);
    for (auto _ : st) {
        benchmark::DoNotOptimize(age::xwing::decapsulate(kD, enc, shared));
    }
}

BENCHMARK(mlkemKeyGen)->Name("MlKem768/keyGen")->Unit(benchmark::kMicrosecond);
BENCHMARK(mlkemEncaps)->Name("MlKem768/encaps")->Unit(benchmark::kMicrosecond);
BENCHMARK(mlkemDecaps)->Name("MlKem768/decaps")->Unit(benchmark::kMicrosecond);
BENCHMARK(xwingEncapsulate)->Name("XWing/encapsulate")->Unit(benchmark::kMicrosecond);
BENCHMARK(xwingDecapsulate)->Name("XWing/decapsulate")->Unit(benchmark::kMicrosecond);

} // namespace
