// Many blocks per call: AES-NI with several blocks in flight where the
// processor has it, otherwise the reference cipher block by block.
#include "crypto/aes_bulk.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ZUNO_HAVE_AESNI 1
#include <wmmintrin.h>
#else
#define ZUNO_HAVE_AESNI 0
#endif

namespace aesbulk {

// Each block passes through the in and out members of aes, so src and dst may be the same, and the
// object is left holding the last block processed.
void cipherReference(CAesCipher& aes, const uint8_t* src, uint8_t* dst, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(aes.in, src + 16 * i, 16);
        aes.Cipher();
        std::memcpy(dst + 16 * i, aes.out, 16);
    }
}

void invCipherReference(CAesCipher& aes, const uint8_t* src, uint8_t* dst, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(aes.in, src + 16 * i, 16);
        aes.InvCipher();
        std::memcpy(dst + 16 * i, aes.out, 16);
    }
}

#if ZUNO_HAVE_AESNI

// 32-bit Windows only promises a 4-byte aligned stack; SSE spills need 16.
#if defined(__i386__)
#define ZUNO_AESNI __attribute__((target("aes,sse2"), force_align_arg_pointer))
#else
// The attribute enables the AES instructions for single functions instead of the whole build, so
// the program still starts on processors without them and chooses at run time.
#define ZUNO_AESNI __attribute__((target("aes,sse2")))
#endif

namespace {

constexpr size_t lanes = 8; // blocks in flight; hides the latency of aesenc

// decrypt is a template constant, so each instantiation of run uses one instruction and no choice
// is made per block.
template <bool decrypt> ZUNO_AESNI inline __m128i roundStep(__m128i b, __m128i k) {
    return decrypt ? _mm_aesdec_si128(b, k) : _mm_aesenc_si128(b, k);
}

template <bool decrypt> ZUNO_AESNI inline __m128i lastStep(__m128i b, __m128i k) {
    return decrypt ? _mm_aesdeclast_si128(b, k) : _mm_aesenclast_si128(b, k);
}

// keys[0..nr] in the order they are applied.
template <bool decrypt>
ZUNO_AESNI void run(const __m128i* keys, uint32_t nr, const uint8_t* src, uint8_t* dst,
                    size_t count) {
    size_t i = 0;
    // With count 19, this loop takes two groups of eight and the one after it the last three. A
    // group is loaded completely before any of it is stored, so working in place is fine.
    for (; i + lanes <= count; i += lanes) {
        __m128i b[lanes];
        for (size_t j = 0; j < lanes; ++j)
            b[j] = _mm_xor_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * (i + j))), keys[0]);
        // Rounds are the outer loop and lanes the inner one, so neighbouring instructions work on
        // independent blocks and need not wait for each other's result.
        for (uint32_t r = 1; r < nr; ++r)
            for (size_t j = 0; j < lanes; ++j)
                b[j] = roundStep<decrypt>(b[j], keys[r]);
        for (size_t j = 0; j < lanes; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * (i + j)),
                             lastStep<decrypt>(b[j], keys[nr]));
    }
    for (; i < count; ++i) {
        __m128i b =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * i)), keys[0]);
        for (uint32_t r = 1; r < nr; ++r)
            b = roundStep<decrypt>(b, keys[r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * i), lastStep<decrypt>(b, keys[nr]));
    }
}

// RoundKey is a plain byte array with no promise of 16-byte alignment, hence the unaligned load.
ZUNO_AESNI __m128i loadRoundKey(const uint8_t* roundKey, uint32_t round) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKey + 16 * round));
}

} // namespace

bool hardwareAvailable() {
    // A static local is initialised once, even with several threads calling, so later calls only
    // read the stored answer.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") != 0;
    }();
    return available;
}

ZUNO_AESNI void cipherHardware(const uint8_t* roundKey, uint32_t nr, const uint8_t* src,
                               uint8_t* dst, size_t count) {
    // Fifteen entries hold the initial key and up to fourteen rounds; a larger nr would write past
    // the end.
    __m128i keys[15];
    for (uint32_t r = 0; r <= nr; ++r)
        keys[r] = loadRoundKey(roundKey, r);
    run<false>(keys, nr, src, dst, count);
}

// AES-NI decrypts with the equivalent inverse cipher: the inner round keys
// go through InvMixColumns first.
ZUNO_AESNI void invCipherHardware(const uint8_t* roundKey, uint32_t nr, const uint8_t* src,
                                  uint8_t* dst, size_t count) {
    __m128i keys[15];
    // Decryption starts from the last round key and ends with the first. For ten rounds, keys[1]
    // comes from round key 9 and keys[10] from round key 0; those two ends stay untransformed.
    keys[0] = loadRoundKey(roundKey, nr);
    for (uint32_t r = 1; r < nr; ++r)
        keys[r] = _mm_aesimc_si128(loadRoundKey(roundKey, nr - r));
    keys[nr] = loadRoundKey(roundKey, 0);
    run<true>(keys, nr, src, dst, count);
}

#else

bool hardwareAvailable() {
    return false;
}

void cipherHardware(const uint8_t*, uint32_t, const uint8_t*, uint8_t*, size_t) {}
void invCipherHardware(const uint8_t*, uint32_t, const uint8_t*, uint8_t*, size_t) {}

#endif

} // namespace aesbulk

namespace {

// The range check keeps nr within the fixed key arrays of the hardware functions.
bool useHardware(uint32_t nr) {
    return aesbulk::hardwareAvailable() && nr >= 1 && nr <= 14;
}

} // namespace

bool CAesCipher::hasHardwareAes() {
    return aesbulk::hardwareAvailable();
}

// KeyExpansion must have run first. The hardware path only reads the schedule and leaves state, in
// and out alone, while the reference path overwrites all three, so callers should not rely on
// those members afterwards.
void CAesCipher::CipherBlocks(const uint8_t* src, uint8_t* dst, size_t count) {
    if (useHardware(Nr))
        aesbulk::cipherHardware(RoundKey, Nr, src, dst, count);
    else
        aesbulk::cipherReference(*this, src, dst, count);
}

void CAesCipher::InvCipherBlocks(const uint8_t* src, uint8_t* dst, size_t count) {
    if (useHardware(Nr))
        aesbulk::invCipherHardware(RoundKey, Nr, src, dst, count);
    else
        aesbulk::invCipherReference(*this, src, dst, count);
}
