// Post-quantum keys and the tagged recipients: their text, files written
// for them and opened again (with a test-side hardware for the tagged
// ones), and the rules of the mlkem768x25519 stanza that the testkit's
// files do not already show.
#include "age/age_file.h"
#include "age/base64.h"
#include "age/bech32.h"
#include "age/key_files.h"
#include "age/key_parser.h"
#include "age/key_text.h"
#include "age/pq_keys.h"
#include "age/tag_keys.h"
#include "age_builder.h"
#include "support/memory_streams.h"
#include "support/tag_identities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace agetest;

// The examples of the tagged types in age's public format document.
const std::string kTagExample =
    "age1tag1qt8lw0ual6avlwmwatk888yqnmdamm7xfd0wak53ut6elz5c4swx2yqdj4e";

const PqIdentity kAlice = PqIdentity::generate();
const PqIdentity kBob = PqIdentity::generate();

std::string encryptedFor(const Recipients& recipients, const std::string& plain,
                         bool armor = false) {
    MemorySink sink;
    AgeWriter writer(sink, recipients, {kDefaultWorkFactor, armor});
    EXPECT_TRUE(writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    EXPECT_TRUE(writer.finish());
    return sink.bytes;
}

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

template <typename... Keys> Recipients recipients(const Keys&... keys) {
    Recipients all;
    (all.push_back(parseRecipient(keys.recipientText())), ...);
    return all;
}

template <typename... Keys> Identities identities(const Keys&... keys) {
    Identities all;
    (all.push_back(std::make_unique<Keys>(keys)), ...);
    return all;
}

TEST(PqKeys, TextGoesBothWaysWithoutALengthLimit) {
    const std::string identity = kAlice.text();
    EXPECT_TRUE(identity.starts_with("AGE-SECRET-KEY-PQ-1"));
    EXPECT_EQ(PqIdentity::parse(identity)->text(), identity);
    const std::string recipient = kAlice.recipient().text();
    EXPECT_TRUE(recipient.starts_with("age1pq1"));
    EXPECT_EQ(recipient.size(), 1959u);
    const auto parsed = parseRecipient(recipient);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind(), KeyKind::PostQuantum);
    EXPECT_EQ(parsed->text(), recipient);
    EXPECT_EQ(parseIdentity(identity)->recipientText(), recipient);
}

struct KeyCase {
    const char* name;
    std::string text;
    KeyError error;
};

class RefusedRecipient : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RefusedRecipient, WithItsReason) {
    KeyError error = KeyError::None;
    EXPECT_FALSE(parseRecipient(GetParam().text, &error));
    EXPECT_EQ(int(error), int(GetParam().error));
}

std::string pqRecipient() {
    return kBob.recipient().text();
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return text;
}

// An ML-KEM key with its first coefficient 4095, above q: no key
// generation makes it.
std::string pqOverModulus() {
    const std::string text = pqRecipient();
    Bech32Decoded decoded = bech32Decode(text, kBech32NoLimit);
    std::string bytes = *fromFiveBits(decoded.value->values);
    bytes[0] = '\xff';
    bytes[1] = char(bytes[1] | 0x0f);
    return keyText("age1pq", bytes, false);
}

// A tagged key whose x has no point: 1 - 3 + b is not a square modulo p.
std::string tagOffTheCurve() {
    std::string point(33, '\0');
    point[0] = 2;
    point[32] = 1;
    return keyText("age1tag", point, false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRecipient,
    ::testing::Values(
        KeyCase{"PqBadChecksum", pqRecipient().substr(0, 100) + "q" + pqRecipient().substr(101),
                KeyError::BadChecksum},
        KeyCase{"PqUpperCase", upper(pqRecipient()), KeyError::WrongCase},
        KeyCase{"PqShort", keyText("age1pq", std::string(1215, 'k'), false), KeyError::WrongLength},
        KeyCase{"PqOverModulus", pqOverModulus(), KeyError::BadKey},
        KeyCase{"TagOffTheCurve", tagOffTheCurve(), KeyError::BadKey},
        KeyCase{"TagUncompressed", keyText("age1tag", std::string(65, '\4'), false),
                KeyError::WrongLength},
        KeyCase{"TagPqShort", keyText("age1tagpq", std::string(1248, 'k'), false),
                KeyError::WrongLength}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PqKeys, KindsOfEachType) {
    const tagtest::P256TagIdentity tag;
    const tagtest::MlkemP256TagIdentity tagPq;
    EXPECT_EQ(parseRecipient(kTagExample)->kind(), KeyKind::Tag);
    EXPECT_EQ(parseRecipient(tag.recipientText())->kind(), KeyKind::Tag);
    EXPECT_EQ(parseRecipient(tagPq.recipientText())->kind(), KeyKind::TagPq);
    EXPECT_EQ(parseRecipient(X25519Identity::generate().recipient().text())->kind(),
              KeyKind::X25519);
    EXPECT_TRUE(isPostQuantum(KeyKind::PostQuantum));
    EXPECT_TRUE(isPostQuantum(KeyKind::TagPq));
    EXPECT_FALSE(isPostQuantum(KeyKind::Tag));
    EXPECT_FALSE(isPostQuantum(KeyKind::X25519));
    const auto mixed = mixedKinds(recipients(kAlice, tag));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->postQuantum, KeyKind::PostQuantum);
    EXPECT_EQ(mixed->classic, KeyKind::Tag);
    EXPECT_FALSE(mixedKinds(recipients(kAlice, tagPq)));
    EXPECT_FALSE(mixedKinds(recipients(tag, X25519Identity::generate())));
}

TEST(PqFile, EachRecipientOpensItAtAnySize) {
    for (const size_t size : {size_t{0}, size_t{1}, kChunkSize, 2 * kChunkSize + 3}) {
        for (const bool armor : {false, true}) {
            const std::string plain(size, char('a' + size % 26));
            const std::string file = encryptedFor(recipients(kAlice, kBob), plain, armor);
            for (const PqIdentity& who : {kAlice, kBob}) {
                const Opened back = opened(file, identities(PqIdentity::generate(), who));
                EXPECT_EQ(int(back.status), int(AgeOk)) << size << " armor " << armor;
                EXPECT_TRUE(back.plain == plain) << size << " armor " << armor;
            }
        }
    }
}

TEST(PqFile, AnotherKeyOfEitherKindOpensNothing) {
    const std::string file = encryptedFor(recipients(kAlice), "tajné");
    const Opened back = opened(file, identities(kBob, X25519Identity::generate()));
    EXPECT_EQ(int(back.status), int(AgeNoIdentityMatched));
    EXPECT_TRUE(back.plain.empty());
}

// The library writes what the command line refuses, as files of other
// tools may hold both kinds: either identity opens them.
TEST(PqFile, FilesForBothKindsOpenWithEither) {
    const X25519Identity classic = X25519Identity::generate();
    const std::string file = encryptedFor(recipients(classic, kAlice), "oba");
    EXPECT_EQ(opened(file, identities(kAlice)).plain, "oba");
    EXPECT_EQ(opened(file, identities(classic)).plain, "oba");
}

TEST(PqFile, TaggedStanzasOpenOnTheirHardwareOnly) {
    const tagtest::P256TagIdentity tag;
    const tagtest::MlkemP256TagIdentity tagPq;
    const std::string file = encryptedFor(recipients(tag, tagPq), "pro klíčenku");
    MemorySource source(file);
    std::string header;
    std::string rest;
    ASSERT_EQ(readHeader(source, header, rest), HeaderRead::Ok);
    const auto parsed = parseHeader(header);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->stanzas.size(), 2u);
    const Stanza& first = parsed->stanzas[0];
    EXPECT_EQ(first.args[0], "p256tag");
    EXPECT_EQ(base64Decode(first.args[1], false)->size(), 4u);
    EXPECT_EQ(base64Decode(first.args[2], false)->size(), 65u);
    const Stanza& second = parsed->stanzas[1];
    EXPECT_EQ(second.args[0], "mlkem768p256tag");
    EXPECT_EQ(base64Decode(second.args[2], false)->size(), 1153u);
    EXPECT_EQ(opened(file, identities(tag)).plain, "pro klíčenku");
    EXPECT_EQ(opened(file, identities(tagPq)).plain, "pro klíčenku");
    EXPECT_EQ(
        int(opened(file, identities(tagtest::P256TagIdentity(), tagtest::MlkemP256TagIdentity()))
                .status),
        int(AgeNoIdentityMatched));
}

// Headers built around one stanza, the MAC right under the file key, so
// that only the stanza's rule can fail.
struct StanzaCase {
    const char* name;
    void (*change)(Stanza&);
    AgeStatus expected;
};

class PqStanza : public ::testing::TestWithParam<StanzaCase> {};

TEST_P(PqStanza, HasItsStatus) {
    Builder b;
    Stanza stanza = kAlice.recipient().wrap(b.fileKey);
    GetParam().change(stanza);
    const std::string file = b.header({stanza}) + b.payload({{"text", true}});
    const Opened back = opened(file, identities(kBob, kAlice));
    EXPECT_EQ(int(back.status), int(GetParam().expected));
    EXPECT_EQ(back.plain, GetParam().expected == AgeOk ? "text" : "");
}

void withEnc(Stanza& stanza, size_t size) {
    std::string enc = *base64Decode(stanza.args[1], false);
    enc.resize(size, 'e');
    stanza.args[1] = base64Encode(enc, false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PqStanza,
    ::testing::Values(
        StanzaCase{"Sound", [](Stanza&) {}, AgeOk},
        StanzaCase{"EncOf1119Bytes", [](Stanza& s) { withEnc(s, 1119); }, AgeDamaged},
        StanzaCase{"EncOf1121Bytes", [](Stanza& s) { withEnc(s, 1121); }, AgeDamaged},
        StanzaCase{"BodyOf31Bytes", [](Stanza& s) { s.body.resize(31); }, AgeDamaged},
        StanzaCase{"BodyOf48Bytes", [](Stanza& s) { s.body.resize(48, 'b'); }, AgeDamaged},
        StanzaCase{"NoEnc", [](Stanza& s) { s.args.pop_back(); }, AgeDamaged},
        StanzaCase{"EncPadded", [](Stanza& s) { s.args[1] += "="; }, AgeDamaged},
        StanzaCase{"ChangedBody", [](Stanza& s) { s.body[3] ^= 1; }, AgeNoIdentityMatched},
        // All-zero X25519 share: the all-zero secret is damage, not another key's stanza.
        StanzaCase{"ZeroShare",
                   [](Stanza& s) {
                       std::string enc = *base64Decode(s.args[1], false);
                       std::fill(enc.begin() + 1088, enc.end(), '\0');
                       s.args[1] = base64Encode(enc, false);
                   },
                   AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Key files hold both kinds of identity, one a line.
TEST(PqKeyFiles, BothKindsInOneFile) {
    const X25519Identity classic = X25519Identity::generate();
    const IdentityFile file = parseIdentityFile(identityFileText(kAlice, "2027-01-01T00:00:00Z") +
                                                "\n" + classic.text() + "\n");
    ASSERT_EQ(file.identities.size(), 2u);
    EXPECT_EQ(file.identities[0]->recipientText(), kAlice.recipient().text());
    EXPECT_EQ(file.identities[1]->recipientText(), classic.recipient().text());
    const RecipientsFile recipients =
        parseRecipientsFile(kAlice.recipient().text() + "\r\n" + kTagExample + "\n");
    ASSERT_EQ(recipients.recipients.size(), 2u);
    EXPECT_EQ(recipients.recipients[1]->kind(), KeyKind::Tag);
}

} // namespace
