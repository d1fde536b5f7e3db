/*
 * Wraps a public-key encryption over vectors of three polynomials into a key encapsulation. Key
 * generation packs all that decapsulation needs into one buffer. Encapsulation hashes the message
 * with the key's hash, which gives the shared secret and the noise seed together; decapsulation
 * recovers the message, derives the same pair and encrypts again to see whether the same
 * ciphertext comes out. Products are taken in the NTT domain, so sampled secrets are transformed
 * before they are multiplied.
 */
#include "crypto/mlkem768.h"

#include "crypto/keccak.h"
#include "crypto/mlkem_poly.h"

#include <cstring>

namespace mlkem768 {

namespace {

using mlkem::Poly;

constexpr int kK = 3;
// Bits kept per coefficient of u and, in the next constant, of v: a polynomial takes 320 and 128
// bytes in the ciphertext.
constexpr int kDu = 10;
constexpr int kDv = 4;
constexpr size_t kPolyBytes = 384;
constexpr size_t kPkeKeySize = kK * kPolyBytes; // t-hat in ek, s-hat in dk
// 32 * 10 * 3 = 960; the 128 bytes of v bring the ciphertext to 1088.
constexpr size_t kU = 32 * kDu * kK;            // the ciphertext's first part

// Ties the header's literal sizes to the parameters: 1152 + 32 = 1184, and 1152 + 1184 + 64 =
// 2400, where the 64 are the hash of ek and z.
static_assert(kEncapsKeySize == kPkeKeySize + 32);
static_assert(kDecapsKeySize == kPkeKeySize + kEncapsKeySize + 64);
static_assert(kCiphertextSize == kU + 32 * kDv);

// Keeps the compiler from turning a mask computed from a secret back into a
// branch.
uint32_t opaque(uint32_t x) {
#if defined(__GNUC__)
    // An empty instruction declared to read and write x, so the optimiser must take its value as
    // unknown.
    __asm__("" : "+r"(x));
#endif
    return x;
}

// Anything that may hold a secret, wiped when it goes out of scope.
template <typename T> struct Wiped {
    T v{};
    Wiped() = default;
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    ~Wiped() { wipeBytes(&v, sizeof v); }
};

using Vector = Poly[kK];
using Matrix = Poly[kK][kK];

// A-hat from rho; transposed, entry [i][j] is A-hat[j][i].
void expandMatrix(const uint8_t rho[32], bool transposed, Matrix& a) {
    uint8_t seed[34];
    std::memcpy(seed, rho, 32);
    for (int i = 0; i < kK; ++i) {
        for (int j = 0; j < kK; ++j) {
            // The seed ends in column, then row. Swapping the two bytes yields the transpose
            // directly from the same rho.
            seed[32] = uint8_t(transposed ? i : j);
            seed[33] = uint8_t(transposed ? j : i);
            mlkem::sampleNtt(seed, a[i][j]);
        }
    }
}

// PRF_2(sigma, n) into a centred binomial sample.
void sampleNoise(const uint8_t sigma[32], uint8_t n, Poly& f) {
    Wiped<uint8_t[128]> bytes;
    keccak::shake256(sigma, 32, &n, 1, bytes.v, sizeof bytes.v);
    mlkem::sampleCbd2(bytes.v, f);
}

// r = m * v, m a matrix in the NTT domain.
void multiply(const Matrix& m, const Vector& v, Vector& r) {
    for (int i = 0; i < kK; ++i) {
        // Rows are cleared while v is still being read, so r and v must be different vectors.
        r[i] = Poly{};
        for (int j = 0; j < kK; ++j) {
            mlkem::multiplyAdd(r[i], m[i][j], v[j]);
        }
    }
}

void dot(const Vector& a, const Vector& b, Poly& r) {
    r = Poly{};
    for (int j = 0; j < kK; ++j) {
        mlkem::multiplyAdd(r, a[j], b[j]);
    }
}

void encodeVector(const Vector& v, int d, uint8_t* out) {
    for (int i = 0; i < kK; ++i) {
        mlkem::encode(v[i], d, out + i * 32 * d);
    }
}

void decodeVector(const uint8_t* in, int d, Vector& v) {
    for (int i = 0; i < kK; ++i) {
        mlkem::decode(in + i * 32 * d, d, v[i]);
    }
}

// K-PKE.KeyGen(d): ek, and s-hat encoded into dkPke.
void pkeKeyGen(const uint8_t d[kSeedSize], uint8_t ek[kEncapsKeySize], uint8_t dkPke[kPkeKeySize]) {
    Wiped<uint8_t[64]> seeds; // rho, then sigma
    {
        uint8_t input[33];
        std::memcpy(input, d, 32);
        // The parameter k is hashed after d, so the same d under another k would give other seeds.
        input[32] = kK;
        keccak::sha3_512(input, sizeof input, seeds.v);
        wipeBytes(input, sizeof input);
    }
    const uint8_t* rho = seeds.v;
    const uint8_t* sigma = seeds.v + 32;

    Matrix a;
    expandMatrix(rho, false, a);
    Wiped<Vector> s, e;
    Vector t;
    for (int i = 0; i < kK; ++i) {
        // Each polynomial has its own counter byte, 0 to 2 for s and 3 to 5 for e; a repeated one
        // would give the same noise twice.
        sampleNoise(sigma, uint8_t(i), s.v[i]);
        sampleNoise(sigma, uint8_t(kK + i), e.v[i]);
        mlkem::ntt(s.v[i]);
        mlkem::ntt(e.v[i]);
    }
    // t = A * s + e stays in the NTT domain, and ek stores it so; pkeEncrypt multiplies by it
    // without transforming it.
    multiply(a, s.v, t);
    for (int i = 0; i < kK; ++i) {
        mlkem::add(t[i], t[i], e.v[i]);
    }
    encodeVector(t, 12, ek);
    std::memcpy(ek + kPkeKeySize, rho, 32);
    encodeVector(s.v, 12, dkPke);
}

// K-PKE.Encrypt(ek, m, r). ek's coefficients are taken mod q as decoded.
void pkeEncrypt(const uint8_t ek[kEncapsKeySize], const uint8_t m[32], const uint8_t r[32],
                uint8_t c[kCiphertextSize]) {
    Vector t;
    decodeVector(ek, 12, t);
    Matrix aT;
    expandMatrix(ek + kPkeKeySize, true, aT);

    Wiped<Vector> y, e1, u;
    Wiped<Poly> e2, mu, v;
    for (int i = 0; i < kK; ++i) {
        // All noise comes from r, with counters 0 to 2 for y, 3 to 5 for e1 and 6 for e2. Equal
        // ek, m and r therefore give an equal ciphertext, which decaps depends on.
        sampleNoise(r, uint8_t(i), y.v[i]);
        sampleNoise(r, uint8_t(kK + i), e1.v[i]);
        mlkem::ntt(y.v[i]);
    }
    sampleNoise(r, 2 * kK, e2.v);

    multiply(aT, y.v, u.v);
    for (int i = 0; i < kK; ++i) {
        // e1 was never transformed, so it can be added only after the inverse NTT; compression
        // loses low bits and has to come last.
        mlkem::inverseNtt(u.v[i]);
        mlkem::add(u.v[i], u.v[i], e1.v[i]);
        mlkem::compress(u.v[i], kDu);
    }
    encodeVector(u.v, kDu, c);

    mlkem::decode(m, 1, mu.v);
    // A message bit becomes 0 or 1665, about half of q, which leaves room for noise between the
    // two.
    mlkem::decompress(mu.v, 1);
    dot(t, y.v, v.v);
    mlkem::inverseNtt(v.v);
    mlkem::add(v.v, v.v, e2.v);
    mlkem::add(v.v, v.v, mu.v);
    mlkem::compress(v.v, kDv);
    mlkem::encode(v.v, kDv, c + kU);
}

// K-PKE.Decrypt(dkPke, c) into m.
void pkeDecrypt(const uint8_t dkPke[kPkeKeySize], const uint8_t c[kCiphertextSize], uint8_t m[32]) {
    Wiped<Vector> u, s;
    Wiped<Poly> v, w;
    decodeVector(c, kDu, u.v);
    for (int i = 0; i < kK; ++i) {
        mlkem::decompress(u.v[i], kDu);
        mlkem::ntt(u.v[i]);
    }
    mlkem::decode(c + kU, kDv, v.v);
    mlkem::decompress(v.v, kDv);
    decodeVector(dkPke, 12, s.v);
    dot(s.v, u.v, w.v);
    mlkem::inverseNtt(w.v);
    // Leaves the message polynomial plus small noise. Rounding to one bit then gives 1 for
    // coefficients from 833 to 2496 and 0 for the others.
    mlkem::sub(w.v, v.v, w.v);
    mlkem::compress(w.v, 1);
    mlkem::encode(w.v, 1, m);
}

// (K, r) = G(m || h).
void derive(const uint8_t m[32], const uint8_t h[32], uint8_t kr[64]) {
    Wiped<uint8_t[64]> input;
    std::memcpy(input.v, m, 32);
    std::memcpy(input.v + 32, h, 32);
    // The first half of kr is the shared secret, the second the randomness for pkeEncrypt; encaps
    // and decaps both split it this way.
    keccak::sha3_512(input.v, sizeof input.v, kr);
}

} // namespace

void keyGen(const uint8_t d[kSeedSize], const uint8_t z[kSeedSize], uint8_t ek[kEncapsKeySize],
            SecretBytes& dk) {
    dk.clear();
    dk.resize(kDecapsKeySize);
    // Valid to the end of the function only because dk is not resized again.
    uint8_t* out = reinterpret_cast<uint8_t*>(dk.data());
    pkeKeyGen(d, ek, out);
    // Offsets in dk: s-hat at 0, ek at 1152, its hash at 2336, z at 2368. decaps walks the same
    // layout.
    std::memcpy(out + kPkeKeySize, ek, kEncapsKeySize);
    keccak::sha3_256(ek, kEncapsKeySize, out + kPkeKeySize + kEncapsKeySize);
    std::memcpy(out + kPkeKeySize + kEncapsKeySize + 32, z, kSeedSize);
}

bool encapsKeyValid(const uint8_t ek[kEncapsKeySize]) {
    for (int i = 0; i < kK; ++i) {
        if (!mlkem::encodingReduced(ek + i * kPolyBytes)) {
            return false;
        }
    }
    return true;
}

bool encaps(const uint8_t ek[kEncapsKeySize], const uint8_t m[kSeedSize],
            uint8_t shared[kSharedSize], uint8_t ciphertext[kCiphertextSize]) {
    if (!encapsKeyValid(ek)) {
        return false;
    }
    uint8_t h[32];
    keccak::sha3_256(ek, kEncapsKeySize, h);
    Wiped<uint8_t[64]> kr;
    derive(m, h, kr.v);
    pkeEncrypt(ek, m, kr.v + 32, ciphertext);
    std::memcpy(shared, kr.v, kSharedSize);
    return true;
}

bool decaps(const SecretBytes& dk, const uint8_t ciphertext[kCiphertextSize],
            uint8_t shared[kSharedSize]) {
    if (dk.size() != kDecapsKeySize) {
        return false;
    }
    const uint8_t* dkPke = dk.bytes();
    const uint8_t* ek = dkPke + kPkeKeySize;
    const uint8_t* h = ek + kEncapsKeySize;
    const uint8_t* z = h + 32;
    uint8_t check[32];
    // Finds damage to the stored ek or its hash; a changed s-hat or z does not show here.
    keccak::sha3_256(ek, kEncapsKeySize, check);
    // Whether the key is whole is no secret; its bytes are.
    uint8_t differ = 0;
    for (int i = 0; i < 32; ++i) {
        differ |= uint8_t(check[i] ^ h[i]);
    }
    if (differ != 0) {
        return false;
    }

    Wiped<uint8_t[32]> m, rejected;
    Wiped<uint8_t[64]> kr;
    Wiped<uint8_t[kCiphertextSize]> again;
    pkeDecrypt(dkPke, ciphertext, m.v);
    derive(m.v, h, kr.v);
    // Computed whether or not it will be used, so both outcomes do the same work. It depends on z
    // and the ciphertext alone, so a repeated bad ciphertext gives the same secret again.
    keccak::shake256(z, 32, ciphertext, kCiphertextSize, rejected.v, 32);
    pkeEncrypt(ek, m.v, kr.v + 32, again.v);

    // The choice between K' and K-bar by a mask over the whole comparison.
    uint32_t diff = 0;
    for (size_t i = 0; i < kCiphertextSize; ++i) {
        diff |= uint32_t(ciphertext[i] ^ again.v[i]);
    }
    // diff is an OR of bytes, at most 255. For 0 the subtraction wraps to 0xffffffff and the shift
    // leaves a low byte of 0xff; for 1 to 255 it gives 0 to 254, which the shift turns into 0.
    const uint8_t keep = uint8_t((opaque(diff) - 1) >> 8); // 0xff when equal, else 0
    for (size_t i = 0; i < kSharedSize; ++i) {
        shared[i] = uint8_t((kr.v[i] & keep) | (rejected.v[i] & ~keep));
    }
    return true;
}

} // namespace mlkem768
