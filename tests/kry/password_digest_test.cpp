// The key from a password: raw MD5 bytes of exactly the bytes given, as
// md5sum prints them for the same input.
#include "kry/password_digest.h"

#include "support/hex.h"

#include <gtest/gtest.h>

namespace {

struct DigestCase {
    ByteString password;
    const char* digestHex;
};

class PasswordDigest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(PasswordDigest, IsTheMd5OfTheBytes) {
    const ByteString key = passwordDigest(GetParam().password);
    ASSERT_EQ(key.size(), 16u);
    EXPECT_EQ(toHex(reinterpret_cast<const uint8_t*>(key.data()), key.size()),
              GetParam().digestHex);
}

INSTANTIATE_TEST_SUITE_P(Vectors, PasswordDigest,
                         ::testing::Values(
                             // RFC 1321 A.5: the empty password still gives a key.
                             DigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"},
                             DigestCase{"heslo", "955db0b81ef1989b4a4dfeae8061a9a6"},
                             // Windows-1250 bytes, as the windows hand them over.
                             DigestCase{"P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2",
                                        "ce11a458ec58da96d08601be7898b729"},
                             // A zero byte is part of the password, not its end.
                             DigestCase{ByteString("a\0b", 3),
                                        "70350f6027bce3713f6b76473084309b"}));

} // namespace
