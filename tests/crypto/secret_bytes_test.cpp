// The secret byte string: it behaves as a byte string, and what it gives
// up inside its own buffer is zero.
#include "crypto/secret_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SecretBytes, HoldsBytesWithZerosAndGrowsByteByByte) {
    SecretBytes secret;
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.view(), "");
    const std::string bytes("he\0slo\xFF", 7);
    for (const char c : bytes) {
        secret.push_back(c);
    }
    EXPECT_EQ(secret.view(), bytes);
    EXPECT_EQ(secret.data()[secret.size()], '\0'); // a terminator for C interfaces
    secret.append("123");
    EXPECT_EQ(secret.view(), bytes + "123");
}

TEST(SecretBytes, CopiesAndMovesCompareByTheirBytes) {
    SecretBytes a(std::string_view("kůň"));
    SecretBytes copy(a);
    EXPECT_TRUE(copy == a);
    SecretBytes moved(std::move(copy));
    EXPECT_TRUE(moved == a);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from secret is empty
    SecretBytes other(std::string_view("kůn"));
    EXPECT_FALSE(other == a);
    other = a;
    EXPECT_TRUE(other == a);
    EXPECT_FALSE(SecretBytes(std::string_view("ab")) == SecretBytes(std::string_view("abc")));
}

TEST(SecretBytes, WhatIsCutOffIsZeroedInPlace) {
    SecretBytes secret(std::string_view("tajne-heslo"));
    secret.reserve(64); // no further move of the buffer from here
    const char* buffer = secret.data();
    secret.resize(5);
    EXPECT_EQ(secret.view(), "tajne");
    EXPECT_EQ(std::string(buffer + 5, 6), std::string(6, '\0'));
    secret.pop_back();
    EXPECT_EQ(secret.view(), "tajn");
    EXPECT_EQ(buffer[4], '\0');
    secret.resize(6);
    EXPECT_EQ(secret.view(), std::string("tajn\0\0", 6));
    secret.clear();
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.view(), "");
}

TEST(SecretBytes, WipeStringEmptiesAndZeroesTheWholeBuffer) {
    std::string text(100, 'x');
    text.resize(10);
    const char* buffer = text.data();
    wipeString(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(text.data(), buffer); // emptied, its buffer kept
    EXPECT_EQ(std::string(buffer, 100), std::string(100, '\0'));
}

} // namespace
