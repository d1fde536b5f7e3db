// Throughput of AES-128 over 1 MiB: the byte-wise reference one block per
// call against the bulk calls, in both directions.
#include "crypto/aes.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t bufferSize = 1 << 20;

// Expands the key before any timing starts, so the loops measure no key schedule. The buffer gets
// a repeating byte pattern: i * 31 + 7 cut to a byte gives 7, 38, 69 and so on, back at 7 for i =
// 256.
struct Fixture {
    CAesCipher aes;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(bufferSize);

    Fixture() {
        const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
        aes.setKeySize();
        aes.KeyExpansion(key);
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = uint8_t(i * 31 + 7);
    }
};

template <bool decrypt> void referencePerBlock(benchmark::State& st) {
    Fixture f;
    for (auto _ : st) {
        // 1 MiB divides into 65536 blocks with nothing left over, so no step runs past the end.
        for (size_t i = 0; i < f.buffer.size(); i += 16) {
            std::memcpy(f.aes.in, f.buffer.data() + i, 16);
            decrypt ? f.aes.InvCipher() : f.aes.Cipher();
            std::memcpy(f.buffer.data() + i, f.aes.out, 16);
        }
        // Makes the compiler assume the buffer is read here, so the stores cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bufferSize));
}

template <bool decrypt> void bulk(benchmark::State& st) {
    Fixture f;
    const size_t blocks = f.buffer.size() / 16;
    for (auto _ : st) {
        // Works in place: each iteration transforms the last one's result, so the data changes
        // between iterations but not the amount of work.
        decrypt ? f.aes.InvCipherBlocks(f.buffer.data(), f.buffer.data(), blocks)
                : f.aes.CipherBlocks(f.buffer.data(), f.buffer.data(), blocks);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bufferSize));
    st.SetLabel(CAesCipher::hasHardwareAes() ? "AES-NI" : "reference fallback");
}

BENCHMARK(referencePerBlock<false>)->Name("Cipher/reference");
BENCHMARK(referencePerBlock<true>)->Name("InvCipher/reference");
BENCHMARK(bulk<false>)->Name("CipherBlocks/bulk");
BENCHMARK(bulk<true>)->Name("InvCipherBlocks/bulk");

} // namespace
