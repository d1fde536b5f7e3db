// Each primitive of the age format against the vectors of its RFC.
#include "age/gcrypt_primitives.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace age;

// A std::string carries its own length, so zero bytes in the vectors survive.
std::string bytes(const std::string& hex) {
    const auto raw = fromHex(hex);
    return std::string(raw.begin(), raw.end());
}

// A view, not a copy: the pointer lasts only as long as the string. A literal argument makes a
// temporary, which lives until the end of the full call that uses it.
const uint8_t* in(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Half-open: range(0x00, 0x0d) is 13 bytes. Counting in int lets the end be 0x100, so that 0xff
// can be the last byte.
std::string range(int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i) {
        text += char(i);
    }
    return text;
}

TEST(Scrypt, Rfc7914Section12WithR8P1) {
    uint8_t out[64];
    // One 14 is the length of "SodiumChloride", the other the base-2 logarithm of the RFC's N,
    // 16384. R and p are not passed, so the vector fits only while the function uses 8 and 1.
    ASSERT_TRUE(scrypt("pleaseletmein", in("SodiumChloride"), 14, 14, out, sizeof out));
    EXPECT_EQ(toHex(out, sizeof out),
              "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
              "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887");
}

// Key and message are strings with a length, since they may hold any byte; mac is the expected
// result in hex.
struct HmacCase {
    const char* name;
    std::string key;
    std::string message;
    const char* mac;
};

class HmacSha256 : public ::testing::TestWithParam<HmacCase> {};

TEST_P(HmacSha256, Rfc4231) {
    const HmacCase& c = GetParam();
    uint8_t mac[32];
    hmacSha256(in(c.key), c.key.size(), in(c.message), c.message.size(), mac);
    EXPECT_EQ(toHex(mac, sizeof mac), c.mac);
}

// SHA-256 works on 64-byte blocks. The 4-byte key is padded with zeros to a block, while the
// 131-byte key must first be hashed down to 32 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HmacSha256,
    ::testing::Values(HmacCase{"Case1", std::string(20, '\x0b'), "Hi There",
                               "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
                      HmacCase{"Case2", "Jefe", "what do ya want for nothing?",
                               "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
                      HmacCase{"Case6KeyLongerThanBlock", std::string(131, '\xaa'),
                               "Test Using Larger Than Block-Size Key - Hash Key First",
                               "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HkdfCase {
    const char* name;
    std::string ikm;
    std::string salt;
    std::string info;
    const char* okm; // the first 32 bytes of the RFC's output
};

class HkdfSha256 : public ::testing::TestWithParam<HkdfCase> {};

// The RFC's outputs are longer than 32 bytes, but HKDF's output for a shorter length is a prefix
// of the longer one, so the first 32 can be compared.
TEST_P(HkdfSha256, Rfc5869AppendixA) {
    const HkdfCase& c = GetParam();
    uint8_t okm[32];
    hkdfSha256(in(c.ikm), c.ikm.size(), in(c.salt), c.salt.size(), c.info, okm);
    EXPECT_EQ(toHex(okm, sizeof okm), c.okm);
}

// The inputs of A2 are 80 bytes each, so its salt is longer than a hash block and is hashed first.
// In A3 an empty salt must act as 32 zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HkdfSha256,
    ::testing::Values(HkdfCase{"A1Basic", std::string(22, '\x0b'), range(0x00, 0x0d),
                               range(0xf0, 0xfa),
                               "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf"},
                      HkdfCase{"A2LongInputs", range(0x00, 0x50), range(0x60, 0xb0),
                               range(0xb0, 0x100),
                               "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c"},
                      HkdfCase{"A3EmptySaltAndInfo", std::string(22, '\x0b'), "", "",
                               "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"}),
    [](const auto& info) { return std::string(info.param.name); });

// RFC 8439 section 2.8.2.
const std::string kSunscreen = "Ladies and Gentlemen of the class of '99: If I could offer you "
                               "only one tip for the future, sunscreen would be it.";
// The first 114 bytes are the ciphertext, as long as the text; the last row is the 16-byte tag.
const char* kSunscreenSealed = "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d6"
                               "3dbea45e8ca9671282fafb69da92728b1a71de0a9e060b2905d6a5b67ecd3b36"
                               "92ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
                               "3ff4def08e4b7a9de576d26586cec64b6116"
                               "1ae10b594f09e26a7e902ecbd0600691";

// The RFC's 32-byte key, 12-byte nonce and 12 bytes of associated data, filled in by default so
// that each test starts from the same values.
struct Aead {
    std::string key = range(0x80, 0xa0);
    std::string nonce = bytes("070000004041424344454647");
    std::string aad = bytes("50515253c0c1c2c3c4c5c6c7");
};

TEST(ChaCha20Poly1305, Rfc8439SealsAndOpens) {
    const Aead v;
    ChaChaPoly cipher(in(v.key));
    // The tag is written right behind the ciphertext, so the buffer needs room for both.
    std::string sealed(kSunscreen.size() + kTagSize, '\0');
    cipher.seal(in(v.nonce), in(kSunscreen), kSunscreen.size(),
                reinterpret_cast<uint8_t*>(sealed.data()), v.aad);
    EXPECT_EQ(toHex(in(sealed), sealed.size()), kSunscreenSealed);

    std::string opened(kSunscreen.size(), '\0');
    // The length passed is that of the plain text; the tag is read from the bytes after it.
    ASSERT_TRUE(cipher.open(in(v.nonce), in(sealed), kSunscreen.size(),
                            reinterpret_cast<uint8_t*>(opened.data()), v.aad));
    EXPECT_EQ(opened, kSunscreen);
}

TEST(ChaCha20Poly1305, RefusesAnyChangedByteOrOtherData) {
    const Aead v;
    ChaChaPoly cipher(in(v.key));
    const std::string sealed = bytes(kSunscreenSealed);
    std::string out(kSunscreen.size(), '\0');
    auto opens = [&](const std::string& text, const std::string& aad) {
        return cipher.open(in(v.nonce), in(text), kSunscreen.size(),
                           reinterpret_cast<uint8_t*>(out.data()), aad);
    };
    // These are the first and last bytes of the ciphertext and the last of the tag. Flipping one
    // bit in any of them must be enough for a refusal.
    for (const size_t at : {size_t{0}, kSunscreen.size() - 1, sealed.size() - 1}) {
        std::string changed = sealed;
        changed[at] ^= 1;
        EXPECT_FALSE(opens(changed, v.aad)) << "byte " << at;
    }
    // The sealed bytes are untouched here, so only the missing associated data can cause the
    // refusal.
    EXPECT_FALSE(opens(sealed, ""));
}

TEST(ChaCha20Poly1305, SealsInPlace) {
    const Aead v;
    ChaChaPoly cipher(in(v.key));
    // Room for the tag is added before the pointer is taken, since growing the string later could
    // move its buffer.
    std::string text = kSunscreen + std::string(kTagSize, '\0');
    auto* at = reinterpret_cast<uint8_t*>(text.data());
    // Source and destination are the same address, and the result must equal the one from separate
    // buffers.
    cipher.seal(in(v.nonce), at, kSunscreen.size(), at, v.aad);
    EXPECT_EQ(toHex(at, text.size()), kSunscreenSealed);
    ASSERT_TRUE(cipher.open(in(v.nonce), at, kSunscreen.size(), at, v.aad));
    EXPECT_EQ(text.substr(0, kSunscreen.size()), kSunscreen);
}

} // namespace
