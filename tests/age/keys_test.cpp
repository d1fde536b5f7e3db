// The X25519 function against RFC 7748, Bech32 against BIP 173, and the
// text of age's keys and key files.
#include "age/bech32.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "age/x25519.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace age;

using Bytes = std::array<uint8_t, kX25519Size>;

// A hex string shorter than 32 bytes leaves zeros after it: "09" becomes 09 and 31 zero bytes,
// which in X25519's little-endian order is the number 9. The string must not hold more than 32
// bytes, the size of the array the copy fills.
Bytes bytes(const std::string& hex) {
    Bytes out{};
    const auto raw = fromHex(hex);
    std::copy(raw.begin(), raw.end(), out.begin());
    return out;
}

std::string hexOf(const Bytes& b) {
    return toHex(b.data(), b.size());
}

// For points that must give a usable secret. A refusal is recorded as a failure, but the test goes
// on with whatever out then holds.
Bytes x(const Bytes& scalar, const Bytes& point) {
    Bytes out{};
    EXPECT_TRUE(x25519(scalar.data(), point.data(), out.data()));
    return out;
}

// RFC 7748, section 5.2: the second vector's point has its top bit set,
// which the function must ignore.
TEST(X25519, Rfc7748Section52Vectors) {
    EXPECT_EQ(hexOf(x(bytes("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"),
                      bytes("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c"))),
              "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552");
    // The point's last byte, 93, is its most significant: with the top bit ignored it counts as
    // 13.
    EXPECT_EQ(hexOf(x(bytes("4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d"),
                      bytes("e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493"))),
              "95cbde9476e8907d7aade45cb4b873f88b595a68799fa152e6f8f7647aac7957");
}

// RFC 7748, section 5.2: k = u = 9, then k, u = X25519(k, u), k.
TEST(X25519, Rfc7748Section52Iterated) {
    Bytes k = bytes("09");
    Bytes u = k;
    for (int i = 1; i <= 1000; ++i) {
        // Both inputs of this round are needed before either changes: the old k becomes u, and
        // only then does the result become k.
        const Bytes next = x(k, u);
        u = k;
        k = next;
        if (i == 1) {
            EXPECT_EQ(hexOf(k), "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079");
        }
    }
    EXPECT_EQ(hexOf(k), "684cf59ba83309552800ef566f2f4d3c1c3887c49360e3875f2eb94d99532c51");
}

// RFC 7748, section 6.1.
TEST(X25519, Rfc7748Section61DiffieHellman) {
    const Bytes alice = bytes("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const Bytes bob = bytes("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
    Bytes alicePublic{};
    Bytes bobPublic{};
    x25519Base(alice.data(), alicePublic.data());
    x25519Base(bob.data(), bobPublic.data());
    EXPECT_EQ(hexOf(alicePublic),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(hexOf(bobPublic), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    const char* shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    EXPECT_EQ(hexOf(x(alice, bobPublic)), shared);
    EXPECT_EQ(hexOf(x(bob, alicePublic)), shared);
}

// Points of order 1, 2, 4 and 8, and their forms at and past p.
TEST(X25519, LowOrderPointsGiveZeroAndAreRefused) {
    const Bytes scalar = bytes("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4");
    // Bytes run from the lowest up, so the last three are p - 1, p and p + 1 for p = 2^255 - 19.
    // The latter two reduce to 0 and 1, in a form that a plain comparison with 0 and 1 would miss.
    for (const char* point : {
             "0000000000000000000000000000000000000000000000000000000000000000",
             "0100000000000000000000000000000000000000000000000000000000000000",
             "e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800",
             "5f9c95bca3508c24b1d0b1559c83ef5b04445cc4581c8e86d8224eddd09f1157",
             "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
             "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
             "eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
         }) {
        Bytes out{};
        // Filled with something other than zero, so the zeros expected below must have been
        // written by the function. A refused call still has to clear its output.
        out.fill(0xAA);
        EXPECT_FALSE(x25519(scalar.data(), bytes(point).data(), out.data())) << point;
        EXPECT_EQ(hexOf(out), std::string(64, '0')) << point;
    }
}

// BIP 173's test vectors: strings with a valid checksum, and strings that
// are not Bech32, each for its reason.
TEST(Bech32, Bip173ValidStrings) {
    // Two of the strings are exactly 90 characters, Bech32's limit: 83 + 1 + 6 for the long
    // prefix, and 2 + 82 + 6 for the run of q. The latter has 1 as its prefix, so the separator is
    // the last 1 in the string, not the first.
    for (const std::string& text : std::initializer_list<std::string>{
             "A12UEL5L",
             "a12uel5l",
             "an83characterlonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1"
             "tt5tgs",
             "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw",
             "11" + std::string(82, 'q') + "c8247j",
             "split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w",
             "?1ezyfcl",
         }) {
        const Bech32Decoded decoded = bech32Decode(text);
        ASSERT_TRUE(decoded.value) << text << " " << int(decoded.error);
        // Encoding gives the same string back, in lower case.
        std::string lower = text;
        for (char& c : lower) {
            // The cast matters: a negative char passed to tolower is undefined behaviour.
            c = char(std::tolower(uint8_t(c)));
        }
        // The checksum is computed anew here, so both directions are tried: A12UEL5L has to come
        // back as a12uel5l.
        EXPECT_EQ(bech32Encode(decoded.value->hrp, decoded.value->values), lower);
    }
}

struct InvalidCase {
    const char* name;
    std::string text;
    Bech32Error error;
};

class Bech32Invalid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(Bech32Invalid, IsRefusedForItsReason) {
    const Bech32Decoded decoded = bech32Decode(GetParam().text);
    EXPECT_FALSE(decoded.value);
    EXPECT_EQ(int(decoded.error), int(GetParam().error));
}

// A hex escape takes in the hex digits that follow it, so the literals are split before the 1. A 1
// in first place leaves an empty prefix, which counts as no separator. An 84-character prefix
// makes 84 + 1 + 6 = 91 characters, one too many, and li1dgmt3 has five characters after its
// separator where the checksum takes six.
INSTANTIATE_TEST_SUITE_P(
    Bip173, Bech32Invalid,
    ::testing::Values(
        InvalidCase{"SpaceInHrp",
                    "\x20"
                    "1nwldj5",
                    Bech32Error::BadCharacter},
        InvalidCase{"DeleteInHrp",
                    "\x7f"
                    "1axkwrx",
                    Bech32Error::BadCharacter},
        InvalidCase{"HighByteInHrp",
                    "\x80"
                    "1eym55h",
                    Bech32Error::BadCharacter},
        InvalidCase{"OverallMaxLengthExceeded",
                    "an84characterslonghumanreadablepartthatcontainsthenumber1andtheexcludedcharac"
                    "tersbio1569pvx",
                    Bech32Error::TooLong},
        InvalidCase{"NoSeparator", "pzry9x0s0muk", Bech32Error::NoSeparator},
        InvalidCase{"EmptyHrp", "1pzry9x0s0muk", Bech32Error::NoSeparator},
        InvalidCase{"InvalidDataCharacter", "x1b4n0q5v", Bech32Error::BadCharacter},
        InvalidCase{"TooShortChecksum", "li1dgmt3", Bech32Error::TooShort},
        InvalidCase{"InvalidCharacterInChecksum", "de1lg7wt\xff", Bech32Error::BadCharacter},
        InvalidCase{"ChecksumOfUpperCaseHrp", "A1G7SGD8", Bech32Error::BadChecksum},
        InvalidCase{"EmptyHrpEmptyData", "10a06t8", Bech32Error::NoSeparator},
        InvalidCase{"EmptyHrpOneValue", "1qzzfhee", Bech32Error::NoSeparator},
        InvalidCase{"MixedCase", "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sL5k7",
                    Bech32Error::MixedCase},
        InvalidCase{"ChangedCharacter", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t5",
                    Bech32Error::BadChecksum}),
    [](const auto& info) { return std::string(info.param.name); });

// BIP 173's segwit vectors that break the 8-to-5 conversion.
TEST(Bech32, PaddingRulesOfTheByteConversion) {
    // Dereferenced without a check, as the strings used here carry a sound checksum; what is tried
    // is the step after decoding.
    const auto values = [](const char* text) { return bech32Decode(text).value->values; };
    // The witness version comes first; the program follows.
    auto program = values("bc1zw508d6qejxtdg4y5r3zarvaryvqyzf3du");
    // The version is a single five-bit value outside the byte stream. Left in, it would shift the
    // bits of the program. What remains is 27 values, 135 bits: 16 bytes and 7 bits over, where
    // padding may be 4 at most.
    program.erase(program.begin());
    EXPECT_FALSE(fromFiveBits(program)) << "zero padding of more than 4 bits";
    program = values("tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3pjxtptv");
    // 52 values are 260 bits, 32 bytes and 4 bits over. That is an allowed length, so the refusal
    // must come from a set bit among those four.
    program.erase(program.begin());
    EXPECT_FALSE(fromFiveBits(program)) << "non-zero padding";
    program = values("BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4");
    // 32 values are 160 bits, exactly 20 bytes with no padding.
    program.erase(program.begin());
    const auto bytes = fromFiveBits(program);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(toHex(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
              "751e76e8199196d454941c45d1b3a323f1433bd6");
    EXPECT_EQ(toFiveBits(*bytes), program);
}

// A key pair written by age-keygen 1.1.1.
constexpr const char* kIdentity =
    "AGE-SECRET-KEY-1MEEJANR8U9ZSNRRJFY2F95EF5C6QP3M0JXZN7FPLW5PNW3GE6QWS9V725F";
constexpr const char* kRecipient = "age166spemhht78akqa4t3xwtxhcune6uqx43cstn3uepk2z7nntgsfq4rjlc3";

TEST(Keys, AgeKeygenPairReadsAndWritesBack) {
    const auto identity = X25519Identity::parse(kIdentity);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->text(), kIdentity);
    EXPECT_EQ(identity->recipient().text(), kRecipient);
    const auto recipient = X25519Recipient::parse(kRecipient);
    ASSERT_TRUE(recipient);
    EXPECT_EQ(recipient->text(), kRecipient);
}

TEST(Keys, NewIdentitiesDifferAndReadBack) {
    const X25519Identity one = X25519Identity::generate();
    const X25519Identity two = X25519Identity::generate();
    EXPECT_NE(one.text(), two.text());
    EXPECT_EQ(X25519Identity::parse(one.text())->text(), one.text());
    // 32 bytes take 52 five-bit values (260 bits, 4 of them padding). With a prefix of 15, the
    // separator and 6 of checksum that makes 15 + 1 + 52 + 6 = 74; a recipient's prefix is 3, so
    // its text has 62.
    EXPECT_EQ(one.text().size(), 74u);
    EXPECT_EQ(one.recipient().text().size(), 62u);
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(uint8_t(c)));
    }
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = char(std::tolower(uint8_t(c)));
    }
    return text;
}

struct KeyCase {
    const char* name;
    std::string text;
    KeyError error;
};

class MalformedRecipient : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MalformedRecipient, IsRefusedForItsReason) {
    // Preset to None, which no case expects, so a parser that refuses without giving a reason
    // fails the comparison below.
    KeyError error = KeyError::None;
    EXPECT_FALSE(X25519Recipient::parse(GetParam().text, &error));
    EXPECT_EQ(int(error), int(GetParam().error));
}

const std::string kR = kRecipient;

// bech32Encode of the right prefix over other contents.
std::string encoded(std::string_view hrp, const std::string& bytes) {
    // The checksum is made fresh for the contents, so the parser gets past it and has to refuse
    // for the prefix, the length or the point.
    return bech32Encode(hrp, toFiveBits(bytes));
}

// Which reason wins is part of what is tested. Wholly upper case is legal Bech32 but not how a
// recipient is written, hence WrongCase; without its 1, or with no text at all, a key counts as
// WrongPrefix. The swap at 12 and 13 exchanges t and 7, two different characters, which the
// checksum must notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecipient,
    ::testing::Values(
        KeyCase{"BadChecksum", kR.substr(0, 61) + "y", KeyError::BadChecksum},
        KeyCase{"SwappedCharacters", kR.substr(0, 12) + kR[13] + kR[12] + kR.substr(14),
                KeyError::BadChecksum},
        KeyCase{"MixedCase", kR.substr(0, 6) + "SP" + kR.substr(8), KeyError::MixedCase},
        KeyCase{"UpperCase", upper(kR), KeyError::WrongCase},
        KeyCase{"IdentityInstead", kIdentity, KeyError::WrongPrefix},
        KeyCase{"OtherPrefix", encoded("agf", std::string(32, 'k')), KeyError::WrongPrefix},
        KeyCase{"NoSeparator", "age" + kR.substr(4), KeyError::WrongPrefix},
        KeyCase{"ThirtyOneBytes", encoded("age", std::string(31, 'k')), KeyError::WrongLength},
        KeyCase{"ThirtyThreeBytes", encoded("age", std::string(33, 'k')), KeyError::WrongLength},
        KeyCase{"Empty", "", KeyError::WrongPrefix},
        KeyCase{"TrailingSpace", kR + " ", KeyError::BadCharacter},
        KeyCase{"LetterB", "age1b" + kR.substr(5), KeyError::BadCharacter},
        KeyCase{"ZeroPoint", encoded("age", std::string(32, '\0')), KeyError::LowOrder},
        KeyCase{
            "PointOfOrderEight",
            encoded("age", std::string(reinterpret_cast<const char*>(
                                           bytes("e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1"
                                                 "fd866205165f49b800")
                                               .data()),
                                       32)),
            KeyError::LowOrder}),
    [](const auto& info) { return std::string(info.param.name); });

class MalformedIdentity : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MalformedIdentity, IsRefusedForItsReason) {
    KeyError error = KeyError::None;
    EXPECT_FALSE(X25519Identity::parse(GetParam().text, &error));
    EXPECT_EQ(int(error), int(GetParam().error));
}

const std::string kI = kIdentity;

// Identities are written in upper case, so the built keys go through upper(); otherwise their case
// could be refused first. OtherPrefix lacks just the closing hyphen of the real prefix. Index 73
// is the last of the 74 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedIdentity,
    ::testing::Values(KeyCase{"BadChecksum", kI.substr(0, 73) + "4", KeyError::BadChecksum},
                      KeyCase{"MixedCase", kI.substr(0, 20) + "z" + kI.substr(21),
                              KeyError::MixedCase},
                      KeyCase{"LowerCase", lower(kI), KeyError::WrongCase},
                      KeyCase{"RecipientInstead", kRecipient, KeyError::WrongPrefix},
                      KeyCase{"OtherPrefix", upper(encoded("age-secret-key", std::string(32, 'k'))),
                              KeyError::WrongPrefix},
                      KeyCase{"ShortKey", upper(encoded("age-secret-key-", std::string(16, 'k'))),
                              KeyError::WrongLength},
                      KeyCase{"LongKey", upper(encoded("age-secret-key-", std::string(40, 'k'))),
                              KeyError::WrongLength}),
    [](const auto& info) { return std::string(info.param.name); });

const X25519Identity& asX25519(const std::unique_ptr<Identity>& identity) {
    // A cast to a reference throws std::bad_cast for another kind of identity, so a wrong type
    // fails the test at once.
    return dynamic_cast<const X25519Identity&>(*identity);
}

// The file age-keygen writes, and what else a key file may hold.
TEST(KeyFiles, IdentityFileAsAgeKeygenWritesIt) {
    const std::string text =
        "# created: 2024-05-01T10:00:00+02:00\n# public key: " + kR + "\n" + kI + "\n";
    const IdentityFile file = parseIdentityFile(text);
    ASSERT_EQ(file.identities.size(), 1u);
    EXPECT_EQ(asX25519(file.identities[0]).text(), kI);
    // The writer must give back the same text byte for byte. The time is passed in, so the result
    // does not hang on the clock.
    EXPECT_EQ(identityFileText(asX25519(file.identities[0]), "2024-05-01T10:00:00+02:00"), text);
}

TEST(KeyFiles, SeveralKeysCommentsEmptyLinesAndCrLf) {
    const X25519Identity other = X25519Identity::generate();
    // Covers an empty first line, CRLF and LF, a bare # and a last key with no line end. The
    // carriage return must not be taken as part of the key, where it would be a bad character.
    const IdentityFile identities =
        parseIdentityFile("\n# one\r\n" + kI + "\r\n\r\n#\n" + other.text());
    ASSERT_EQ(identities.identities.size(), 2u);
    EXPECT_EQ(asX25519(identities.identities[1]).text(), other.text());
    const RecipientsFile recipients =
        parseRecipientsFile("# team\n" + kR + "\n\n" + other.recipient().text() + "\r\n");
    ASSERT_EQ(recipients.recipients.size(), 2u);
    EXPECT_EQ(recipients.recipients[1]->text(), other.recipient().text());
}

struct FileCase {
    const char* name;
    std::string text;
    // Counted from 1, comments and empty lines included; 0 when no single line is at fault, as in
    // a file without a key.
    size_t line;
    KeyError error;
};

class MalformedRecipientsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(MalformedRecipientsFile, NamesTheLine) {
    const RecipientsFile file = parseRecipientsFile(GetParam().text);
    EXPECT_TRUE(file.recipients.empty());
    EXPECT_EQ(file.error.line, GetParam().line);
    EXPECT_EQ(int(file.error.reason), int(GetParam().error));
}

// A comment needs its # in the first column, and a key cannot share its line with a comment. Two
// keys run together make 124 characters, past the 90 of Bech32, and are reported as WrongLength.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecipientsFile,
    ::testing::Values(FileCase{"Empty", "", 0, KeyError::NoKey},
                      FileCase{"OnlyComments", "# nobody\n\n", 0, KeyError::NoKey},
                      FileCase{"BadChecksumOnLine3", "# a\n" + kR + "\n" + kR.substr(0, 61) + "q\n",
                               3, KeyError::BadChecksum},
                      FileCase{"IndentedComment", "  # a\n" + kR + "\n", 1, KeyError::BadCharacter},
                      FileCase{"KeyWithComment", kR + " # me\n", 1, KeyError::BadCharacter},
                      FileCase{"IdentityInRecipients", kR + "\n" + kI + "\n", 2,
                               KeyError::WrongPrefix},
                      FileCase{"TwoKeysOnALine", kR + kR + "\n", 1, KeyError::WrongLength}),
    [](const auto& info) { return std::string(info.param.name); });

class MalformedIdentityFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(MalformedIdentityFile, NamesTheLine) {
    const IdentityFile file = parseIdentityFile(GetParam().text);
    EXPECT_TRUE(file.identities.empty());
    EXPECT_EQ(file.error.line, GetParam().line);
    EXPECT_EQ(int(file.error.reason), int(GetParam().error));
}

// A key in a comment does not count, so the file with just the public key line has no key, and its
// line is 0. The identity cut to 60 characters has its last six read as a checksum, which does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedIdentityFile,
    ::testing::Values(FileCase{"Empty", "", 0, KeyError::NoKey},
                      FileCase{"PublicKeyOnly", "# public key: " + kR + "\n", 0, KeyError::NoKey},
                      FileCase{"RecipientLine", "# x\n" + kR + "\n", 2, KeyError::WrongPrefix},
                      FileCase{"LowerCaseSecond", kI + "\n" + lower(kI) + "\n", 2,
                               KeyError::WrongCase},
                      FileCase{"CutShort", kI.substr(0, 60) + "\n", 1, KeyError::BadChecksum}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
