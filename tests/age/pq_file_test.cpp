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
#include "support/hex.h"
#include "support/memory_streams.h"
#include "support/tag_identities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace agetest;

// The examples of the tagged types in age's public format document.
const std::string kTagExample =
    "age1tag1qt8lw0ual6avlwmwatk888yqnmdamm7xfd0wak53ut6elz5c4swx2yqdj4e";

// Made anew each run and shared by the tests below, so nothing here can compare an Alice or Bob
// key with a fixed text.
const PqIdentity kAlice = PqIdentity::generate();
const PqIdentity kBob = PqIdentity::generate();

std::string encryptedFor(const Recipients& recipients, const std::string& plain,
                         bool armor = false) {
    MemorySink sink;
    AgeWriter writer(sink, recipients, {kDefaultWorkFactor, armor});
    EXPECT_TRUE(writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    // Has to come before the bytes are taken: age's payload ends with a chunk marked as the last.
    EXPECT_TRUE(writer.finish());
    return sink.bytes;
}

struct Opened {
    AgeStatus status;
    std::string plain;
};

// Returns what reached the sink whatever the status is, so a test can also check that a refused
// file gave no text.
Opened opened(const std::string& file, const Identities& identities) {
    MemorySource source(file);
    MemorySink sink;
    const AgeStatus status = decryptAge(source, identities, sink);
    return {status, sink.bytes};
}

// Each key goes through its text and the parser, so a file test also tries the recipient as a user
// would give it. The order of the arguments is the order of the list, which the test that looks at
// single stanzas relies on.
template <typename... Keys> Recipients recipients(const Keys&... keys) {
    Recipients all;
    (all.push_back(parseRecipient(keys.recipientText())), ...);
    return all;
}

// Each key is copied into the list, so the caller's own stays usable for further files.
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
    // The prefix age1pq holds a 1 itself, so the separator has to be the last 1 of the text.
    EXPECT_TRUE(recipient.starts_with("age1pq1"));
    // 1216 bytes, 1184 of ML-KEM-768 and 32 of X25519, are 9728 bits or 1946 five-bit values; 6 +
    // 1 + 1946 + 6 = 1959, far past Bech32's usual 90.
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

// The key with one letter changed: Bob's key is new every run, so the
// letter put in must differ from the one there.
std::string withOtherLetter(std::string text, size_t at) {
    // Both letters belong to the Bech32 alphabet, so the text stays well formed and only its
    // checksum breaks.
    text[at] = text[at] == 'q' ? 'p' : 'q';
    return text;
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
    // Under the usual limit of 90 a text of 1959 characters would be refused as too long.
    Bech32Decoded decoded = bech32Decode(text, kBech32NoLimit);
    std::string bytes = *fromFiveBits(decoded.value->values);
    bytes[0] = '\xff';
    // ML-KEM packs coefficients in 12 bits, low byte first: ff and the low half of the next byte,
    // f, give 0xfff = 4095, while q is 3329. The byte's high half belongs to the second
    // coefficient and is left as it was.
    bytes[1] = char(bytes[1] | 0x0f);
    return keyText("age1pq", bytes, false);
}

// A tagged key whose x has no point: 1 - 3 + b is not a square modulo p.
std::string tagOffTheCurve() {
    std::string point(33, '\0');
    // 02 asks for the even y, and the last byte makes x = 1, as x is big-endian.
    point[0] = 2;
    point[32] = 1;
    return keyText("age1tag", point, false);
}

// PqShort and TagPqShort sit one byte under the right sizes, 1216 and 1249. A plain tag key is a
// compressed point of 33 bytes, so the 65 of an uncompressed one are refused by length, whatever
// they hold. Apart from PqBadChecksum the keys carry a sound checksum, so they reach the later
// rules.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRecipient,
    ::testing::Values(
        KeyCase{"PqBadChecksum", withOtherLetter(pqRecipient(), 100), KeyError::BadChecksum},
        KeyCase{"PqUpperCase", upper(pqRecipient()), KeyError::WrongCase},
        KeyCase{"PqShort", keyText("age1pq", std::string(1215, 'k'), false), KeyError::WrongLength},
        KeyCase{"PqOverModulus", pqOverModulus(), KeyError::BadKey},
        KeyCase{"TagOffTheCurve", tagOffTheCurve(), KeyError::BadKey},
        KeyCase{"TagUncompressed", keyText("age1tag", std::string(65, '\4'), false),
                KeyError::WrongLength},
        KeyCase{"TagPqShort", keyText("age1tagpq", std::string(1248, 'k'), false),
                KeyError::WrongLength}),
    [](const auto& info) { return std::string(info.param.name); });

// The MLKEM768-P256 vector of filippo.io/hpke-pq's test data (its
// testdata/hpke-pq.json): the test's hardware expands the seed into the
// published key, which the hybrid tagged recipient takes.
const std::string kMlkemP256Seed =
    "97981e2761ed8ee8ce18b516d9b677fb13466f123268abccfc1cf2974fc9ed7e";
// 1249 bytes: 1184 for ML-KEM-768 and 65 for an uncompressed P-256 point.
const std::string kMlkemP256Key = "86402706266c010967751a03f6fcaec78162a3160eeba56332c275ca139e1de9"
                                  "aa28820979566104a89d44e389b5ca01"
                                  "98b6216ae216c8092dea727af816a45b4367d746cbadac0ec2740bc94092cb69"
                                  "4c50c18a63c33e000c4ea01724f32646"
                                  "20f3cb9564a56f1254e6a99b27212ca701281677c1030c15a11629ac8b82fca9"
                                  "6104124a74164a17a9385dbb22ee758e"
                                  "7c58bdf9a0420bdbc18f8044b19c77e6e88bbec43fffa6600b14150cf83c62a9"
                                  "8cc46c95cca4c2b0121ab95a9a552111"
                                  "0a0a18a554cc5027761a53641dd087550b0a34396d8e9a0dd81549df90babc79"
                                  "83b309460dec9b8252248c49a50c79c6"
                                  "d2015c8b288cce4759d864575633148a643cd014658a6b7303262d7904c19064"
                                  "9a85e69f5c173f1839c208911bf02314"
                                  "51d3398fdbc55329b250261eaa70898f31a9b027abcd4c057c617827d247ba18"
                                  "1f7cc9b435489eea803656765737b7c5"
                                  "6015af4a7cba4fd5bc300c0a92a24d0ee74aed3495bf36a37cc0ce1a0762b056"
                                  "8748c2b7c51c8fa0f0aa7ca590c0ea0e"
                                  "fdf00f1c7476bb7a0fcf7088b9cb7bb2d21151b96b8288030cca55d41abbce1a"
                                  "59906293f8110b5241431d71a371706d"
                                  "07592f9ac47e2ec33f18a4c41c8b4c7ca695c4665abab6c529565479313220e1"
                                  "8797f80af5f64444d939b0f1161cb091"
                                  "ef466f3e04bae3c9b1d5e0af8d9c733b0059bc42cbaaba9774a7b74945968ae7"
                                  "b0652b5f6e9bab39e341fdc8641e3c65"
                                  "736b415138342bc593441539601aafefdab23332a16fd12e146b6e6bbc46eb16"
                                  "66a608786e764b7a2a4ea033ba0374cf"
                                  "a9919f383c9096d72619776f9a158f39c318d90462b58c9bfe6cb4d3b252bde6"
                                  "1f9ba753c1b7b52825473a51a5719c57"
                                  "969b9c10cc4db3361de3f004562c356585839c634b4d06a41396951a66a43c98"
                                  "cb235636e24c9abd2bb5c217c1a67065"
                                  "cd062cd883434622afcf50a1bde7ae1b9a134002885230830c919d00507421dc"
                                  "7e21051a8228674fcc489bd3af29a870"
                                  "c5db5ca3819ebed5c0a432699b3b93381665b1e7bde9c579ff907cc622933db2"
                                  "2e5dc826699308349112ec87046fb051"
                                  "7b503033e7a0a00643bdf60e786cb74a63683064667bb3734c4766e652c15673"
                                  "599a867c9dab4f3d827d926609055aa8"
                                  "fc870462691eda085f0c2ab171e23d7b982610797eb8ab5f00da80daf9ac813a"
                                  "38307a09e42640a6a75b6baa9c1b3079"
                                  "3a513d8593103694216a6768063a9c55037c739193e9f70d911b0806c9c32044"
                                  "2ddc357c16457b9f2459a87248755399"
                                  "45721ed87801e72308a8ebb383b324e7da0fc4105248dc2a4064131fe5120b3a"
                                  "9ac6f86ac428b7208887774a3f532125"
                                  "37191b6096b776c0ce175862b5fb545e66ce97664ef9f3071b476f3b70c27b74"
                                  "777e95953851b1d88a59f0774387588e"
                                  "dfb7291a630f09f716084acd6713c5e8a579c4c6b74a93a9eb35ac491405af6a"
                                  "595707b178904340a80273c454023690"
                                  "c85b2f508b5a988b9eecd8143bc3056626212accbd756057f5d998bfd172e022"
                                  "b0df085852f30ac57584ba9190ff3901"
                                  "c0c77e5e7c3f94f4006d700d9082bd79b0a280b60d6efcc142eb65be80050c0a"
                                  "753779b99b0183937b418bf8010149bd"
                                  "84ad2ce420d5c33624fcbef2d0036ea77aa6eedaba3c3e2352462361dbb60484"
                                  "04cf06ca698f8bb23dc71f601251990c"
                                  "b32b4a3e1d54b153462669752d12e4a905f82252fd9cc4a92ae90374e911b29a"
                                  "a544488ec5089d033e72c94292f198f7"
                                  "91";

TEST(PqKeys, TheTestHardwareKeyIsThePublishedOne) {
    const tagtest::MlkemP256TagIdentity hardware(fromHex(kMlkemP256Seed).data());
    const auto key = fromHex(kMlkemP256Key);
    const std::string text = keyText("age1tagpq", std::string(key.begin(), key.end()), false);
    // Ties the test hardware to the published vector; without it, files sealed and opened below
    // would show only that hardware and recipient agree with each other.
    EXPECT_EQ(hardware.recipientText(), text);
    const auto recipient = parseRecipient(text);
    ASSERT_TRUE(recipient);
    EXPECT_EQ(recipient->kind(), KeyKind::TagPq);
}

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
    // mixedKinds answers with one kind from each side when a list holds both, and with nothing
    // when it does not. TagPq goes with PostQuantum, and Tag with X25519.
    const auto mixed = mixedKinds(recipients(kAlice, tag));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->postQuantum, KeyKind::PostQuantum);
    EXPECT_EQ(mixed->classic, KeyKind::Tag);
    EXPECT_FALSE(mixedKinds(recipients(kAlice, tagPq)));
    EXPECT_FALSE(mixedKinds(recipients(tag, X25519Identity::generate())));
}

TEST(PqFile, EachRecipientOpensItAtAnySize) {
    // An empty file, a single byte, one exactly full chunk, where the end of the text meets the
    // end of the chunk, and two full chunks with 3 bytes over.
    for (const size_t size : {size_t{0}, size_t{1}, kChunkSize, 2 * kChunkSize + 3}) {
        for (const bool armor : {false, true}) {
            const std::string plain(size, char('a' + size % 26));
            const std::string file = encryptedFor(recipients(kAlice, kBob), plain, armor);
            for (const PqIdentity& who : {kAlice, kBob}) {
                // A fresh identity goes first, so decryption must pass over one that matches no
                // stanza and still try the next.
                const Opened back = opened(file, identities(PqIdentity::generate(), who));
                EXPECT_EQ(int(back.status), int(AgeOk)) << size << " armor " << armor;
                // Compared inside EXPECT_TRUE, so a failure does not print two texts that may be
                // longer than two chunks.
                EXPECT_TRUE(back.plain == plain) << size << " armor " << armor;
            }
        }
    }
}

TEST(PqFile, AnotherKeyOfEitherKindOpensNothing) {
    const std::string file = encryptedFor(recipients(kAlice), "tajné");
    // Bob is of the stanza's own kind and fails to open it; the X25519 identity finds no stanza of
    // its kind at all. Both must come out as no match, not as damage.
    const Opened back = opened(file, identities(kBob, X25519Identity::generate()));
    EXPECT_EQ(int(back.status), int(AgeNoIdentityMatched));
    EXPECT_TRUE(back.plain.empty());
}

// The library writes what the command line refuses, as files of other
// tools may hold both kinds: either identity opens them.
TEST(PqFile, FilesForBothKindsOpenWithEither) {
    const X25519Identity classic = X25519Identity::generate();
    // Two stanzas wrap one file key, so each identity finds its own and skips the other's.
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
    // The second argument is a 4-byte tag, the third the encapsulated key: 65 bytes for a P-256
    // point, and for the hybrid below 1088 of ML-KEM ciphertext and 65 of point, 1153.
    EXPECT_EQ(base64Decode(first.args[1], false)->size(), 4u);
    EXPECT_EQ(base64Decode(first.args[2], false)->size(), 65u);
    const Stanza& second = parsed->stanzas[1];
    EXPECT_EQ(second.args[0], "mlkem768p256tag");
    EXPECT_EQ(base64Decode(second.args[2], false)->size(), 1153u);
    EXPECT_EQ(opened(file, identities(tag)).plain, "pro klíčenku");
    EXPECT_EQ(opened(file, identities(tagPq)).plain, "pro klíčenku");
    // New hardware of the same two kinds holds other keys, so the stanza types match but the keys
    // do not.
    EXPECT_EQ(
        int(opened(file, identities(tagtest::P256TagIdentity(), tagtest::MlkemP256TagIdentity()))
                .status),
        int(AgeNoIdentityMatched));
}

// The writer's count of its header, for every kind, against what it writes.
TEST(PqFile, HeaderSizeIsCountedAsWritten) {
    const tagtest::P256TagIdentity tag;
    const tagtest::MlkemP256TagIdentity tagPq;
    const Recipients all = recipients(kAlice, tag, tagPq, kBob);
    const std::string file = encryptedFor(all, "");
    // The header ends with the MAC line. From the line end before it that is 1 + 3 dashes + 1
    // space + 43 base64 characters for 32 bytes + 1 line end = 49, which puts the sum at the first
    // byte after the header.
    EXPECT_EQ(file.find("\n---") + 49, headerSizeFor(all));
}

// Headers built around one stanza, the MAC right under the file key, so
// that only the stanza's rule can fail.
struct StanzaCase {
    const char* name;
    // A plain function pointer, so the cases' lambdas must not capture anything.
    void (*change)(Stanza&);
    AgeStatus expected;
};

class PqStanza : public ::testing::TestWithParam<StanzaCase> {};

TEST_P(PqStanza, HasItsStatus) {
    Builder b;
    Stanza stanza = kAlice.recipient().wrap(b.fileKey);
    // Comes before b.header(), so the MAC covers the changed stanza.
    GetParam().change(stanza);
    const std::string file = b.header({stanza}) + b.payload({{"text", true}});
    // Bob comes first and fails on Alice's stanza; the sound case shows that this does not end the
    // search.
    const Opened back = opened(file, identities(kBob, kAlice));
    EXPECT_EQ(int(back.status), int(GetParam().expected));
    // A refused file must give no text at all.
    EXPECT_EQ(back.plain, GetParam().expected == AgeOk ? "text" : "");
}

// The decoded bytes are cut or filled up and encoded again, so the base64 stays sound and only the
// length is wrong. The right size is 1120: 1088 of ML-KEM ciphertext and 32 of X25519 share.
void withEnc(Stanza& stanza, size_t size) {
    std::string enc = *base64Decode(stanza.args[1], false);
    enc.resize(size, 'e');
    stanza.args[1] = base64Encode(enc, false);
}

// A sound body is 32 bytes, the 16-byte file key and its 16-byte tag. A body of that size with one
// bit changed fails its tag just as a stanza for another key does, so it counts as no match, while
// wrong sizes, a missing argument and padded base64 are damage whoever the stanza was for.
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
                       // The X25519 share is the last 32 bytes, after 1088 of ML-KEM ciphertext,
                       // which stays as it was.
                       std::fill(enc.begin() + 1088, enc.end(), '\0');
                       s.args[1] = base64Encode(enc, false);
                   },
                   AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Key files hold both kinds of identity, one a line.
TEST(PqKeyFiles, BothKindsInOneFile) {
    const X25519Identity classic = X25519Identity::generate();
    // Identities keep the order of their lines, which the two comparisons below rely on.
    const IdentityFile file = parseIdentityFile(identityFileText(kAlice, "2027-01-01T00:00:00Z") +
                                                "\n" + classic.text() + "\n");
    ASSERT_EQ(file.identities.size(), 2u);
    EXPECT_EQ(file.identities[0]->recipientText(), kAlice.recipient().text());
    EXPECT_EQ(file.identities[1]->recipientText(), classic.recipient().text());
    // The parser takes a post-quantum and a classic recipient in one file; spotting such a mix is
    // the work of mixedKinds.
    const RecipientsFile recipients =
        parseRecipientsFile(kAlice.recipient().text() + "\r\n" + kTagExample + "\n");
    ASSERT_EQ(recipients.recipients.size(), 2u);
    EXPECT_EQ(recipients.recipients[1]->kind(), KeyKind::Tag);
}

} // namespace
