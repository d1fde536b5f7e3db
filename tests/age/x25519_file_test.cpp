// Age files for X25519 recipients: written for one or several keys and
// opened with identities, files from the age tool, and one malformed or
// refused header per rule of the X25519 stanza.
#include "age/age_file.h"
#include "age/key_files.h"
#include "age/x25519_stanza.h"
#include "age_builder.h"
#include "support/memory_streams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace agetest;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs plain through AgeWriter into memory and returns the file. finish() has to come before the
// bytes are taken, or the file could lack its end. A failed step is recorded but does not stop the
// test, so the caller may go on with a partial file.
std::string encryptedFor(const std::vector<X25519Recipient>& recipients, const std::string& plain,
                         bool armor = false) {
    MemorySink sink;
    AgeWriter writer(sink, owned<Recipient>(recipients), {kDefaultWorkFactor, armor});
    EXPECT_TRUE(writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    EXPECT_TRUE(writer.finish());
    return sink.bytes;
}

// Status and output are kept side by side, so that a test can also check that a refused file let
// no plaintext through.
struct Opened {
    AgeStatus status;
    std::string plain;
};

Opened opened(const std::string& file, const Identities& identities) {
    MemorySource source(file);
    MemorySink sink;
    const AgeStatus status = decryptAge(source, identities, sink);
    return {status, sink.bytes};
}

Opened opened(const std::string& file, const std::vector<X25519Identity>& identities) {
    return opened(file, owned<Identity>(identities));
}

// The keys are new in every run, so no test may count on their bytes. Eve is never a recipient
// here; her identity serves as one that must not match.
const X25519Identity kAlice = X25519Identity::generate();
const X25519Identity kBob = X25519Identity::generate();
const X25519Identity kEve = X25519Identity::generate();

TEST(X25519File, EachRecipientOpensItAtAnySize) {
    for (const size_t size : {size_t{0}, size_t{1}, kChunkSize, 3 * kChunkSize + 5}) {
        for (const bool armor : {false, true}) {
            const std::string plain(size, char('a' + size % 26));
            const std::string file =
                encryptedFor({kAlice.recipient(), kBob.recipient()}, plain, armor);
            for (const auto& who : {kAlice, kBob}) {
                // Eve's key is listed first, so one that fits no stanza must not end the search
                // before the right one has its turn.
                const Opened back = opened(file, {kEve, who});
                EXPECT_EQ(int(back.status), int(AgeOk)) << size << " armor " << armor;
                EXPECT_TRUE(back.plain == plain) << size << " armor " << armor;
            }
        }
    }
}

TEST(X25519File, AnotherIdentityOpensNothing) {
    const std::string file = encryptedFor({kAlice.recipient()}, "tajné");
    const Opened back = opened(file, {kBob, kEve});
    EXPECT_EQ(int(back.status), int(AgeNoIdentityMatched));
    EXPECT_TRUE(back.plain.empty());
}

TEST(X25519File, EveryFileHasItsOwnShare) {
    const std::string one = encryptedFor({kAlice.recipient()}, "x");
    const std::string two = encryptedFor({kAlice.recipient()}, "x");
    // The intro line with its newline takes 22 bytes, so the search from 22 finds the end of the
    // first stanza's argument line. Key and text are the same for both files, so a share used
    // twice would make the compared parts equal.
    EXPECT_NE(one.substr(0, one.find('\n', 22)), two.substr(0, two.find('\n', 22)));
}

// A file for a key is not opened by a passphrase, nor one for a
// passphrase by keys: each says which it is.
TEST(X25519File, PassphraseAndKeysAreToldApart) {
    MemorySource forKey(encryptedFor({kAlice.recipient()}, "x"));
    MemorySink sink;
    EXPECT_EQ(int(decryptAge(forKey, kPassphrase, sink)), int(AgeNotPassphrase));
    Builder b;
    EXPECT_EQ(int(opened(b.file({{"x", true}}), {kAlice}).status), int(AgeNotForKeys));
}

// Written by age 1.1.1 for two recipients, the second being ours; and
// armored for ours alone.
TEST(X25519File, FilesOfTheAgeToolOpen) {
    const IdentityFile keys = parseIdentityFile(fixture("x25519-identity.txt"));
    ASSERT_EQ(keys.identities.size(), 1u);
    for (const char* name : {"x25519-hello.age", "x25519-hello-armored.age"}) {
        const Opened back = opened(fixture(name), keys.identities);
        EXPECT_EQ(int(back.status), int(AgeOk)) << name;
        EXPECT_EQ(back.plain, fixture("hello.bin")) << name;
    }
    EXPECT_EQ(int(opened(fixture("x25519-hello.age"), {kAlice}).status), int(AgeNoIdentityMatched));
}

// The writer's count of its header, checked against what it writes.
TEST(HeaderSize, IsCountedAsWritten) {
    for (const size_t count : {size_t{1}, size_t{2}, size_t{5}}) {
        const std::vector<X25519Recipient> recipients(count, kAlice.recipient());
        const std::string file = encryptedFor(recipients, "");
        // The find gives the newline before the MAC line. From it on come that newline, "--- ", 43
        // characters of unpadded base64 for the 32-byte MAC and a last newline: 1 + 4 + 43 + 1 =
        // 49. With one recipient the header is 22 bytes of intro, 98 of stanza and 48 of MAC line:
        // the newline is at 119, and 119 + 49 = 168. Base64 has no '-', so a stanza's body cannot
        // match earlier.
        EXPECT_EQ(file.find("\n---") + 49, headerSizeFor(owned<Recipient>(recipients))) << count;
    }
}

// As many stanzas as 11,001 recipients make (a header of about 1 MiB),
// all but the one for Alice copied, so that one X25519 opens it.
TEST(HeaderSize, ElevenThousandAndOneRecipientsOpen) {
    Builder b;
    std::vector<Stanza> stanzas(11'001, wrapFileKey(kBob.recipient(), b.fileKey));
    stanzas.front() = wrapFileKey(kAlice.recipient(), b.fileKey);
    const std::string header = b.header(stanzas);
    // An X25519 stanza takes 98 bytes as text whoever it is for: 54 for the line with the share,
    // 44 for the body line. 11,001 of them and 70 bytes of intro and MAC line make 1,078,168.
    EXPECT_EQ(header.size(),
              headerSizeFor(owned<Recipient>(std::vector(11'001, kAlice.recipient()))));
    const Opened back = opened(header + b.payload({{"text", true}}), {kAlice});
    EXPECT_EQ(int(back.status), int(AgeOk));
    EXPECT_EQ(back.plain, "text");
}

// Lines of an unknown stanza as text, after Alice's, the MAC made right
// over them: only the header's own rules can refuse them.
struct RawCase {
    const char* name;
    std::string lines;
    AgeStatus expected;
};

class RawStanza : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawStanza, HasItsStatus) {
    Builder b;
    std::string text = formatHeader({wrapFileKey(kAlice.recipient(), b.fileKey)});
    // The text from formatHeader ends in the three characters "---", so the lines go in right
    // before them, after Alice's stanza.
    text.insert(text.size() - 3, GetParam().lines);
    uint8_t mac[kMacSize];
    // Has to come after the insertion and before the space and the MAC are added, since the MAC
    // covers the header up to and including "---". A MAC over other text could itself be what
    // refuses the file.
    headerMac(b.fileKey, text, mac);
    const std::string file = text + " " + base64Encode(asText(mac, kMacSize), false) + "\n" +
                             b.payload({{"text", true}});
    EXPECT_EQ(int(opened(file, {kAlice}).status), int(GetParam().expected));
}

// Body lines hold up to 64 characters, and a shorter line, empty if need be, ends the body; so the
// 64 are followed by an empty line. 68 characters are still whole base64 (17 groups of 4), which
// leaves the line length as the fault. With no body line, the MAC line stands where the body
// should be. GoogleTest builds test names from the case names, so they must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawStanza,
    ::testing::Values(RawCase{"Sound", "-> grease\n" + std::string(64, 'A') + "\n\n", AgeOk},
                      RawCase{"BodyLineTooLong", "-> grease\n" + std::string(68, 'A') + "\n\n",
                              AgeDamaged},
                      RawCase{"NoSpaceAfterArrow", "->xgrease\n\n", AgeDamaged},
                      RawCase{"NoBody", "-> grease\n", AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Alice's stanza and one of an unknown type whose argument fills the
// header to size bytes.
std::string fileOfHeaderSize(Builder& b, size_t size) {
    const Stanza alice = wrapFileKey(kAlice.recipient(), b.fileKey);
    // Measured with an empty argument, so that the space before it is already counted and each 'g'
    // added below makes the header one byte longer. size must not be less than this, as the
    // subtraction is unsigned.
    const size_t around = b.header({alice, Stanza{{"grease", ""}, ""}}).size();
    const std::string header =
        b.header({alice, Stanza{{"grease", std::string(size - around, 'g')}, ""}});
    EXPECT_EQ(header.size(), size);
    return header + b.payload({{"text", true}});
}

TEST(HeaderSize, UpToTheBoundOpensAndPastItIsDamaged) {
    Builder b;
    EXPECT_EQ(int(opened(fileOfHeaderSize(b, kMaxHeaderSize), {kAlice}).status), int(AgeOk));
    EXPECT_EQ(int(opened(fileOfHeaderSize(b, kMaxHeaderSize + 1), {kAlice}).status),
              int(AgeDamaged));
}

// Refused before any stanza is made or any byte goes out.
TEST(HeaderSize, TheWriterRefusesRecipientsPastTheBound) {
    // The room left beside the intro and the MAC line, divided by one stanza's size and rounded
    // down: the greatest number of recipients that fits. One more is past the bound by at most one
    // stanza.
    const size_t fit = (kMaxHeaderSize - headerSizeFor(Recipients{})) / wrappedSize();
    EXPECT_LE(headerSizeFor(owned<Recipient>(std::vector(fit, kAlice.recipient()))),
              kMaxHeaderSize);
    MemorySink sink;
    AgeWriter writer(sink, owned<Recipient>(std::vector(fit + 1, kAlice.recipient())), {});
    EXPECT_FALSE(writer.writeAll(reinterpret_cast<const uint8_t*>("x"), 1));
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(int(writer.status()), int(AgeHeaderTooLarge));
    EXPECT_TRUE(sink.bytes.empty());
}

// Headers built around the stanzas of one case, the MAC made right under
// the file key, so that only the stanza's rule can fail.
struct StanzaCase {
    const char* name;
    // A function and not ready stanzas, since they have to wrap the file key of the Builder that
    // the test makes later.
    std::vector<Stanza> (*stanzas)(Builder&);
    AgeStatus expected;
};

class X25519Stanza : public ::testing::TestWithParam<StanzaCase> {};

TEST_P(X25519Stanza, HasItsStatus) {
    Builder b;
    const std::string file = b.header(GetParam().stanzas(b)) + b.payload({{"text", true}});
    const Opened back = opened(file, {kEve, kAlice});
    EXPECT_EQ(int(back.status), int(GetParam().expected));
    EXPECT_EQ(back.plain, GetParam().expected == AgeOk ? "text" : "");
}

Stanza forAlice(Builder& b) {
    return wrapFileKey(kAlice.recipient(), b.fileKey);
}

// Leaves the body sealed for the old share. That does not blur the cases that expect AgeDamaged: a
// share of sound form that merely does not fit gives AgeNoIdentityMatched, as ChangedShare shows.
Stanza withShare(Builder& b, const std::string& share) {
    Stanza stanza = forAlice(b);
    stanza.args[1] = share;
    return stanza;
}

Stanza withBody(Builder& b, size_t size) {
    Stanza stanza = forAlice(b);
    stanza.body.resize(size, 'b');
    return stanza;
}

// 32 bytes are 256 bits and 43 characters hold 258, so the last one has two spare bits, which must
// be zero. Here it is 's', 44 or 101100. ShareNotCanonical puts 'l', 37 or 100101, in its place,
// with spare bits 01; SharePadded adds the '=' that age leaves out.
const std::string kShare32 = base64Encode(std::string(32, 'k'), false);

// The status tells two kinds of failure apart: a stanza of sound form that no identity opens is
// passed over and ends in AgeNoIdentityMatched, while one that breaks the form makes the whole
// file AgeDamaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, X25519Stanza,
    ::testing::Values(
        StanzaCase{"Sound", [](Builder& b) { return std::vector{forAlice(b)}; }, AgeOk},
        StanzaCase{"SecondOfThree",
                   [](Builder& b) {
                       return std::vector{wrapFileKey(kBob.recipient(), b.fileKey), forAlice(b),
                                          wrapFileKey(kBob.recipient(), b.fileKey)};
                   },
                   AgeOk},
        StanzaCase{"UnknownTypeBesideIsSkipped",
                   [](Builder& b) {
                       return std::vector{Stanza{{"ssh-ed25519", "abc"}, "any"}, forAlice(b)};
                   },
                   AgeOk},
        // A body of whole lines ends with an empty one, which is not a stanza.
        StanzaCase{"UnknownTypeOfFullBodyLines",
                   [](Builder& b) {
                       return std::vector{Stanza{{"grease"}, std::string(96, 'g')}, forAlice(b)};
                   },
                   AgeOk},
        StanzaCase{"OnlyUnknownTypes",
                   [](Builder&) {
                       return std::vector{Stanza{{"plugin"}, "x"}};
                   },
                   AgeNoIdentityMatched},
        StanzaCase{"ChangedBody",
                   [](Builder& b) {
                       Stanza stanza = forAlice(b);
                       // The body keeps its 32 bytes, so its form is sound and its authentication
                       // fails, which looks the same as a stanza for another key.
                       stanza.body[5] ^= 1;
                       return std::vector{stanza};
                   },
                   AgeNoIdentityMatched},
        StanzaCase{"ChangedShare",
                   [](Builder& b) {
                       Stanza stanza = forAlice(b);
                       // Picks a letter that differs from the one there, whatever it is. The
                       // fourth character has no spare bits, so the share stays canonical.
                       stanza.args[1][3] = stanza.args[1][3] == 'A' ? 'B' : 'A';
                       return std::vector{stanza};
                   },
                   AgeNoIdentityMatched},
        StanzaCase{"NoShare",
                   [](Builder& b) {
                       Stanza stanza = forAlice(b);
                       stanza.args.pop_back();
                       return std::vector{stanza};
                   },
                   AgeDamaged},
        StanzaCase{"TwoArguments",
                   [](Builder& b) {
                       Stanza stanza = forAlice(b);
                       stanza.args.push_back("x");
                       return std::vector{stanza};
                   },
                   AgeDamaged},
        StanzaCase{"ShareOf31Bytes",
                   [](Builder& b) {
                       return std::vector{withShare(b, base64Encode(std::string(31, 'k'), false))};
                   },
                   AgeDamaged},
        StanzaCase{"ShareOf33Bytes",
                   [](Builder& b) {
                       return std::vector{withShare(b, base64Encode(std::string(33, 'k'), false))};
                   },
                   AgeDamaged},
        StanzaCase{"SharePadded",
                   [](Builder& b) { return std::vector{withShare(b, kShare32 + "=")}; },
                   AgeDamaged},
        StanzaCase{"ShareNotCanonical",
                   [](Builder& b) {
                       // The last character's unused low bits set.
                       return std::vector{withShare(b, kShare32.substr(0, 42) + "l")};
                   },
                   AgeDamaged},
        StanzaCase{"BodyOf31Bytes", [](Builder& b) { return std::vector{withBody(b, 31)}; },
                   AgeDamaged},
        StanzaCase{"BodyOf33Bytes", [](Builder& b) { return std::vector{withBody(b, 33)}; },
                   AgeDamaged},
        StanzaCase{"EmptyBody", [](Builder& b) { return std::vector{withBody(b, 0)}; }, AgeDamaged},
        StanzaCase{"MalformedAfterAGoodOne",
                   [](Builder& b) {
                       // Alice's stanza would open the file, yet the bad one after it still
                       // counts: a match must not end the check of the rest.
                       return std::vector{forAlice(b), withBody(b, 31)};
                   },
                   AgeDamaged},
        StanzaCase{"ZeroShare",
                   [](Builder& b) {
                       // With u = 0 the X25519 result is all zeros for any private key, so the
                       // file key would be wrapped under a secret known to everyone.
                       return std::vector{withShare(b, base64Encode(std::string(32, '\0'), false))};
                   },
                   AgeDamaged},
        StanzaCase{"ShareOfOrderEight",
                   [](Builder& b) {
                       const std::string point =
                           "\xe0\xeb\x7a\x7c\x3b\x41\xb8\xae\x16\x56\xe3\xfa\xf1\x9f\xc4\x6a"
                           "\xda\x09\x8d\xeb\x9c\x32\xb1\xfd\x86\x62\x05\x16\x5f\x49\xb8\x00";
                       return std::vector{withShare(b, base64Encode(point, false))};
                   },
                   AgeDamaged},
        StanzaCase{"ScryptBeside",
                   [](Builder& b) {
                       // A scrypt stanza must be alone in its header, so that a passphrase file
                       // cannot also be opened by keys. The next case puts it first, as the rule
                       // holds in either order.
                       return std::vector{forAlice(b), b.stanza()};
                   },
                   AgeDamaged},
        StanzaCase{"ScryptFirst",
                   [](Builder& b) {
                       return std::vector{b.stanza(), forAlice(b)};
                   },
                   AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
