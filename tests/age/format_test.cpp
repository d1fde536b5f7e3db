// Age files through the library: round trips, files written by the age
// tool, and one malformed or altered file per rule of the format.
#include "age/age_file.h"
#include "age/armor.h"
#include "age_builder.h"
#include "support/memory_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>

namespace {

using namespace agetest;

// mt19937 is fixed by the standard, so a size and a seed give the same bytes on every platform and
// a failing case can be repeated. Only the low byte of each 32-bit output is kept.
std::string random(size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = char(engine());
    }
    return text;
}

// Written in pieces of at most piece bytes: copied in by writeAll, or read
// straight into the writer's room as a file is.
std::string encrypted(const std::string& plain, bool armor, size_t piece = SIZE_MAX,
                      bool intoRoom = false) {
    MemorySink sink;
    AgeWriter writer(sink, kPassphrase, {kFastWorkFactor, armor});
    // With the default piece the whole text goes in one call. An empty plaintext skips the loop,
    // so the writer then has to make the sole, empty chunk from finish() alone.
    for (size_t at = 0; at < plain.size();) {
        size_t size = std::min(piece, plain.size() - at);
        if (intoRoom) {
            const std::span<uint8_t> room = writer.room();
            // The writer decides how much room it offers, which may be less than piece. The loop
            // advances by what was really copied, so it needs room() to give at least one byte
            // while text is left.
            size = std::min(size, room.size());
            memcpy(room.data(), plain.data() + at, size);
            EXPECT_TRUE(writer.filled(size));
        } else {
            EXPECT_TRUE(writer.writeAll(reinterpret_cast<const uint8_t*>(plain.data() + at), size));
        }
        at += size;
    }
    if (intoRoom) {
        writer.room(); // as a reader asks once more and meets the end
    }
    EXPECT_TRUE(writer.finish());
    return sink.bytes;
}

// What reading a file led to. plain is whatever reached the sink, also when status is a failure,
// so a test can tell how much was let out before the fault.
struct Opened {
    AgeStatus status;
    std::string plain;
};

// Decrypts from memory to memory. chunk is handed on to the MemorySource and has nothing to do
// with the format's kChunkSize.
Opened opened(const std::string& file, const std::string& passphrase = kPassphrase,
              size_t chunk = SIZE_MAX) {
    MemorySource source(file, chunk);
    MemorySink sink;
    const AgeStatus status = decryptAge(source, passphrase, sink);
    return {status, sink.bytes};
}

// Binary mode keeps Windows from translating line ends inside the encrypted bytes. A fixture that
// cannot be opened comes back as an empty string instead of stopping the test here.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The parameter is the plaintext's size in bytes; it also serves as the seed of the random text.
class RoundTrip : public ::testing::TestWithParam<size_t> {};

// Sizes around the chunk and around a batch of chunks, which is sealed
// and opened on several threads.
TEST_P(RoundTrip, GivesBackTheExactBytesBinaryAndArmored) {
    const std::string plain = random(GetParam(), unsigned(GetParam()));
    for (const bool armor : {false, true}) {
        // The second armor is the intoRoom argument: the binary file is written through writeAll
        // and the armored one through room() and filled(), so one loop covers both ways in. Pieces
        // of 100'000 bytes do not line up with the 64 KiB chunks, so chunks have to be put
        // together across calls.
        const std::string file = encrypted(plain, armor, 100'000, armor);
        // Rounds up to whole chunks: 65537 bytes give (65537 + 65535) / 65536 = 2. An empty
        // plaintext still has one sealed chunk, hence the lower bound of 1.
        const size_t chunks = std::max<size_t>(1, (plain.size() + kChunkSize - 1) / kChunkSize);
        if (!armor) {
            // The 49 bytes are the MAC line counted from the line end before it: 1 for that line
            // end, 3 dashes, 1 space, 43 characters of unpadded base64 for a 32-byte MAC and 1
            // closing line end. What remains is the nonce, the plaintext and one tag per chunk.
            // Armor would change these sizes, so only the binary file is measured.
            EXPECT_EQ(file.size() - file.find("\n---") - 49,
                      kPayloadNonceSize + plain.size() + chunks * kTagSize);
        }
        const Opened back = opened(file, kPassphrase, 7777);
        EXPECT_EQ(back.status, AgeOk) << "armor " << armor;
        // Compared as a bool, since EXPECT_EQ would print both texts on a mismatch, and these run
        // to megabytes.
        EXPECT_TRUE(back.plain == plain) << "armor " << armor;
    }
}

// The values sit on each side of the edges: an empty text, one byte less and more than a chunk,
// and exactly one and two batches of 64 chunks, where the last chunk is a full one. The largest
// leaves a third batch of two full chunks and one of 5 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip,
                         ::testing::Values(0, 1, kChunkSize - 1, kChunkSize, kChunkSize + 1,
                                           64 * kChunkSize, 64 * kChunkSize + 1, 128 * kChunkSize,
                                           130 * kChunkSize + 5));

TEST(AgeTool, FilesItWroteOpenBinaryAndArmored) {
    const std::string plain = fixture("hello.bin");
    for (const char* name : {"hello.age", "hello-armored.age"}) {
        const Opened back = opened(fixture(name));
        EXPECT_EQ(back.status, AgeOk) << name;
        EXPECT_EQ(back.plain, plain) << name;
        // This passphrase differs from kPassphrase only in its first letter, a plain z, so the
        // accents have to take part in the key derivation.
        EXPECT_EQ(opened(fixture(name), "zluťoučký kůň").status, AgeWrongPassphrase) << name;
    }
}

// A file that only starts like age is a damaged age file: its reader
// refuses it as such, instead of a .kry reader calling it a wrong password.
TEST(Detection, TellsAgeFilesAndDamagedOnesFromKryFiles) {
    const struct {
        std::string start;
        bool age;
        bool opens; // as a whole file (the real header follows the good starts)
    } cases[] = {
        {"age-encryption.org/v1\n", true, true},
        {"age-encryption.org/v1\r\n", true, true},
        {" \r\n\t-----BEGIN AGE ENCRYPTED FILE-----\n", true, true},
        {"age-encryption.org/v1 \n", true, false},
        {"age-encryption.org/v10\n", true, false},
        {"age-encryption.org/v2\n", true, false},
        {"age-encryption\n", true, false},
        {"-----BEGIN age encrypted file-----\n", true, false},
        {"-----BEGIN AGE\n", true, false},
        {"----- BEGIN AGE ENCRYPTED FILE -----\n", true, false},
        {"garbage\n-----BEGIN AGE ENCRYPTED FILE-----\n", true, false},
        {"x-----BEGIN AGE ENCRYPTED FILE-----\n", true, false},
        {"age-encryptio", false, false},
        {"-----BEGIN PGP MESSAGE-----\n", false, false},
        {std::string(32, '\x90'), false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // The stanza's beginning is appended so that detection sees text after each start.
        // "age-encryptio" then goes on with "->" and stays one letter short of what counts as age.
        EXPECT_EQ(looksLikeAge(c.start + "-> scrypt"), c.age) << c.start;
        // Starts marked as opening are not decrypted here, because the stanza and MAC put behind
        // them are made up and no key could come out of them.
        if (c.age && !c.opens) {
            MemorySource in(c.start + "-> scrypt AAAA 10\n\n--- AAAA\n");
            MemorySink out;
            EXPECT_EQ(decryptAge(in, "heslo", out), AgeDamaged) << c.start;
        }
    }
}

// A header line as text, the rest of the file made right around it.
struct HeaderCase {
    const char* name;
    std::string stanzaLines; // replaces the stanza; "" keeps the real one
    AgeStatus expected;
};

class HeaderRule : public ::testing::TestWithParam<HeaderCase> {};

// Takes a sound header apart and puts the case's lines between its version line and its MAC line.
// The payload is sound under the same file key, so a refusal comes from the header.
TEST_P(HeaderRule, IsRefused) {
    Builder b;
    const std::string good = b.header({b.stanza()});
    const size_t from = good.find("-> ");
    const size_t to = good.find("---");
    // The case's text goes in as it is, so it has to bring its own line ends, and an empty one
    // leaves a header with no stanza at all. The 4 characters taken from the MAC line are its
    // three dashes and the space.
    std::string text = good.substr(0, from) + GetParam().stanzaLines + good.substr(to, 4);
    // The MAC does not matter: every case fails before it is checked.
    text += good.substr(to + 4);
    EXPECT_EQ(int(opened(text + b.payload({{"x", true}})).status), int(GetParam().expected));
}

// 22 characters carry 132 bits for the salt's 128, and the 4 spare bits must be zero. The final A
// is zero throughout; the B that SaltNotCanonical puts there sets a spare bit while the 16 bytes
// stay the same.
const std::string kSalt = "QZ0YwtWaUQgP/qPYKZCxmA";                      // 16 bytes
// 43 characters carry 258 bits for 256, so 2 spare bits must be zero. Y is 24, binary 011000, and
// fits; Z is 25 and sets a spare bit, which is how BodyNotCanonical is made. 41 characters and an
// A are canonical again but hold only 31 bytes.
const std::string kBody = "G6OawrWS6MsPmIjvdi1cs5VaDLFgMXMVryFCw28hiZY"; // 32 bytes

// Nearly all cases are AgeDamaged; the two others mark rules of their own. A work factor of 23 is
// well formed but above what the reader accepts, so it is AgeTooCostly, while 99999999999 is not
// taken as a number of that kind at all. A lone X25519 stanza is a valid header for somebody's
// key, hence AgeNotPassphrase. SomethingElse ends without a line end, so the MAC line is swallowed
// into the stanza line and the header has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderRule,
    ::testing::Values(
        HeaderCase{"NoStanza", "", AgeDamaged},
        HeaderCase{"TwoSpaces", "->  scrypt " + kSalt + " 10\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"TrailingSpace", "-> scrypt " + kSalt + " 10 \n" + kBody + "\n", AgeDamaged},
        HeaderCase{"ControlInArgument", "-> scrypt\t" + kSalt + " 10\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"DeleteInArgument", "-> scrypt\x7f " + kSalt + " 10\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"NonAsciiArgument", "-> scrypt " + kSalt + " 1\xc3\xa9\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"CrLfLineEnd", "-> scrypt " + kSalt + " 10\r\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"BodyLineTooLong", "-> scrypt " + kSalt + " 10\n" + std::string(68, 'A') + "\n",
                   AgeDamaged},
        HeaderCase{"FullBodyLineWithoutEnd",
                   "-> scrypt " + kSalt + " 10\n" + std::string(64, 'A') + "\n", AgeDamaged},
        HeaderCase{"BodyPadded", "-> scrypt " + kSalt + " 10\n" + kBody + "=\n", AgeDamaged},
        HeaderCase{"BodyOf33Bytes",
                   "-> scrypt " + kSalt + " 10\n" + base64Encode(std::string(33, 'b'), false) +
                       "\n",
                   AgeDamaged},
        HeaderCase{"BodyNotCanonical", "-> scrypt " + kSalt + " 10\n" + kBody.substr(0, 42) + "Z\n",
                   AgeDamaged},
        HeaderCase{"BodyOutsideAlphabet",
                   "-> scrypt " + kSalt + " 10\n" + kBody.substr(0, 42) + "_\n", AgeDamaged},
        HeaderCase{"BodyOf31Bytes", "-> scrypt " + kSalt + " 10\n" + kBody.substr(0, 41) + "A\n",
                   AgeDamaged},
        HeaderCase{"SaltNotCanonical", "-> scrypt " + kSalt.substr(0, 21) + "B 10\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"SaltOf15Bytes", "-> scrypt " + kSalt.substr(0, 20) + " 10\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"SaltPadded", "-> scrypt " + kSalt + "== 10\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"WorkFactorLeadingZero", "-> scrypt " + kSalt + " 010\n" + kBody + "\n",
                   AgeDamaged},
        // Short enough for the length limit: only the leading-zero rule refuses them.
        HeaderCase{"WorkFactorLeadingZeroOne", "-> scrypt " + kSalt + " 01\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"WorkFactorLeadingZeroNine", "-> scrypt " + kSalt + " 09\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"WorkFactorLetter", "-> scrypt " + kSalt + " 1a\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"WorkFactorSign", "-> scrypt " + kSalt + " +10\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"WorkFactorHex", "-> scrypt " + kSalt + " 0xA\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"WorkFactorZero", "-> scrypt " + kSalt + " 0\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"WorkFactorTooHigh", "-> scrypt " + kSalt + " 23\n" + kBody + "\n",
                   AgeTooCostly},
        HeaderCase{"WorkFactorHuge", "-> scrypt " + kSalt + " 99999999999\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"WorkFactorMissing", "-> scrypt " + kSalt + "\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"ExtraArgument", "-> scrypt " + kSalt + " 10 x\n" + kBody + "\n", AgeDamaged},
        HeaderCase{"TwoScryptStanzas",
                   "-> scrypt " + kSalt + " 10\n" + kBody + "\n-> scrypt " + kSalt + " 10\n" +
                       kBody + "\n",
                   AgeDamaged},
        HeaderCase{"ScryptBesideAKey",
                   "-> X25519 abc\n" + kBody + "\n-> scrypt " + kSalt + " 10\n" + kBody + "\n",
                   AgeDamaged},
        HeaderCase{"ScryptThenAKey",
                   "-> scrypt " + kSalt + " 10\n" + kBody + "\n-> X25519 " + kSalt + "\n" + kBody +
                       "\n",
                   AgeDamaged},
        HeaderCase{"MadeForAKey",
                   "-> X25519 TiF2ClpGmiy8kYVoExaYTA3TJjLodP5MtHCQQIxhb3U\n" + kBody + "\n",
                   AgeNotPassphrase},
        HeaderCase{"SomethingElse", "-> ", AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole files with one fault each, made under the right passphrase.
struct FileCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; what a case needs comes from
    // the Builder it is given or from constants of this namespace.
    std::string (*make)(Builder&);
    AgeStatus expected;
};

class FileRule : public ::testing::TestWithParam<FileCase> {};

// Each case gets a new Builder, which derives its passphrase stanza once, on first use, and reuses
// it however often the case asks for a header.
TEST_P(FileRule, HasItsStatus) {
    Builder b;
    const Opened back = opened(GetParam().make(b));
    EXPECT_EQ(int(back.status), int(GetParam().expected));
}

// The plaintext of a chunk that is not the last must have exactly this size; only the last one may
// be shorter.
const std::string kFull(kChunkSize, 'f');

// Changes the lowest bit of one byte in a copy, leaving the length and the caller's text alone. at
// must lie inside the text.
std::string flipped(std::string text, size_t at) {
    text[at] ^= 0x01;
    return text;
}

// The file with byte at of its MAC changed, still canonical base64.
std::string macChangedAt(Builder& b, size_t at) {
    // Decoding, changing one bit and encoding again keeps the MAC line's length and form, so
    // nothing but the comparison of the MAC itself can refuse the file. The cases use bytes 16 and
    // 31, which a comparison of only the first bytes would let through.
    const std::string file = b.file({{"x", true}});
    const size_t from = file.find("\n--- ") + 5;
    const size_t to = file.find('\n', from);
    std::string mac = *base64Decode(file.substr(from, to - from), false);
    mac[at] ^= 0x01;
    return file.substr(0, from) + base64Encode(mac, false) + file.substr(to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileRule,
    ::testing::Values(
        FileCase{"Sound",
                 [](Builder& b) {
                     return b.file({{kFull, false}, {"end", true}});
                 },
                 AgeOk},
        FileCase{"EmptyPlaintext",
                 [](Builder& b) {
                     return b.file({{"", true}});
                 },
                 AgeOk},
        FileCase{"FullLastChunk",
                 [](Builder& b) {
                     return b.file({{kFull, false}, {kFull, true}});
                 },
                 AgeOk},
        FileCase{"VersionLine",
                 [](Builder& b) {
                     // "age-encryption.org/v1" has 21 characters, so the line end and the rest of
                     // the file are kept. The MAC is still the one made for v1.
                     return "age-encryption.org/v2" + b.file({{"x", true}}).substr(21);
                 },
                 AgeDamaged},
        FileCase{"VersionLineUnderItsMac",
                 [](Builder& b) {
                     std::string text = formatHeader({b.stanza()});
                     text.replace(0, kVersionLine.size(), "age-encryption.org/v2\n");
                     uint8_t mac[kMacSize];
                     // The MAC is made over the altered text, so it matches and only the check of
                     // the version line is left to refuse the file.
                     headerMac(b.fileKey, text, mac);
                     return text + " " + base64Encode(asText(mac, kMacSize), false) + "\n" +
                            b.payload({{"x", true}});
                 },
                 AgeDamaged},
        FileCase{"MacLineWithATab",
                 [](Builder& b) {
                     std::string file = b.file({{"x", true}});
                     // The offset is counted from the line end found: the dashes are at 1 to 3 and
                     // the space at 4. The space alone becomes a tab.
                     return file.replace(file.find("\n--- ") + 4, 1, "\t");
                 },
                 AgeDamaged},
        FileCase{"FlippedMac",
                 [](Builder& b) {
                     const std::string file = b.file({{"x", true}});
                     // Offset 6 is the second character of the MAC's base64. Its flipped bit gives
                     // either another MAC or a character outside the alphabet, and both are
                     // AgeDamaged.
                     return flipped(file, file.find("\n---") + 6);
                 },
                 AgeDamaged},
        FileCase{"MacMiddleByte", [](Builder& b) { return macChangedAt(b, kMacSize / 2); },
                 AgeDamaged},
        FileCase{"MacLastByte", [](Builder& b) { return macChangedAt(b, kMacSize - 1); },
                 AgeDamaged},
        FileCase{"MacOf33Bytes",
                 [](Builder& b) {
                     const std::string file = b.file({{"x", true}});
                     const size_t from = file.find("\n--- ") + 5;
                     const size_t to = file.find('\n', from);
                     // One byte more makes 44 characters of correct base64, so the text decodes
                     // and the length alone is wrong, though its first 32 bytes match.
                     const std::string longer =
                         *base64Decode(file.substr(from, to - from), false) + "m";
                     return file.substr(0, from) + base64Encode(longer, false) + file.substr(to);
                 },
                 AgeDamaged},
        FileCase{"MacUnderAnotherKey",
                 [](Builder& b) {
                     // Stanza and payload use the builder's own file key; only the MAC is made
                     // under this other one.
                     const uint8_t other[kFileKeySize] = {9};
                     return b.header({b.stanza()}, other) + b.payload({{"x", true}});
                 },
                 AgeDamaged},
        FileCase{"MacLineWithoutSpace",
                 [](Builder& b) {
                     std::string file = b.file({{"x", true}});
                     return file.erase(file.find("\n---") + 4, 1);
                 },
                 AgeDamaged},
        FileCase{"FlippedWrappedKey",
                 [](Builder& b) {
                     // A copy, because stanza() returns a reference to the builder's kept one. The
                     // header's MAC is made anew over the changed stanza, so the fault shows first
                     // when the file key is unwrapped. There a changed body cannot be told from a
                     // wrong passphrase, hence this status instead of AgeDamaged.
                     Stanza changed = b.stanza();
                     changed.body[3] ^= 0x01;
                     return b.header({changed}) + b.payload({{"x", true}});
                 },
                 AgeWrongPassphrase},
        FileCase{"FlippedPayloadNonce",
                 [](Builder& b) {
                     const std::string file = b.file({{"x", true}});
                     // The header's size is the offset of the nonce's first byte. The stanza is
                     // kept by the builder, so this second header is the same as the one in the
                     // file. The nonce goes into the payload key, so even an untouched chunk no
                     // longer verifies.
                     return flipped(file, b.header({b.stanza()}).size());
                 },
                 AgeDamaged},
        FileCase{"FlippedChunk",
                 [](Builder& b) {
                     // The header takes far less than 40'000 bytes, so the flipped byte lies in
                     // the first chunk's ciphertext, not in the short last one.
                     return flipped(b.file({{kFull, false}, {"end", true}}), 40'000);
                 },
                 AgeDamaged},
        FileCase{"FlippedTag",
                 [](Builder& b) {
                     const std::string file = b.file({{"x", true}});
                     return flipped(file, file.size() - 1);
                 },
                 AgeDamaged},
        FileCase{"HeaderOnly", [](Builder& b) { return b.header({b.stanza()}); }, AgeDamaged},
        FileCase{"NonceCutShort",
                 [](Builder& b) { return b.header({b.stanza()}) + std::string(15, 'n'); },
                 AgeDamaged},
        FileCase{"NoChunk", [](Builder& b) { return b.file({}); }, AgeDamaged},
        FileCase{"LastChunkCutShort",
                 [](Builder& b) {
                     const std::string file = b.file({{kFull, false}, {"end", true}});
                     // The last chunk is 3 bytes and a 16-byte tag; 18 of its 19 bytes remain,
                     // enough for a tag but not the right one.
                     return file.substr(0, file.size() - 1);
                 },
                 AgeDamaged},
        FileCase{"LastChunkCutBelowItsTag",
                 [](Builder& b) {
                     const std::string file = b.file({{kFull, false}, {"end", true}});
                     // Only 9 of the last chunk's 19 bytes remain, fewer than a tag, so a
                     // plaintext length taken as size minus kTagSize would wrap round.
                     return file.substr(0, file.size() - 10);
                 },
                 AgeDamaged},
        FileCase{"LastChunkMissing",
                 [](Builder& b) {
                     // Both chunks verify as they stand, but the data ends without one that is
                     // marked last. Accepting it would hide that a file was cut at a chunk's edge.
                     return b.file({{kFull, false}, {kFull, false}});
                 },
                 AgeDamaged},
        FileCase{"DataAfterLastChunk",
                 [](Builder& b) {
                     // No length is stored with a chunk, so the extra byte is read as part of the
                     // last one: 3 + 16 + 1 bytes, whose tag no longer fits.
                     return b.file({{"end", true}}) + "x";
                 },
                 AgeDamaged},
        FileCase{"ChunkAfterLastChunk",
                 [](Builder& b) {
                     // The second chunk is sealed correctly under counter 1, but the first carries
                     // the last mark while more data follows.
                     return b.file({{kFull, true}, {"more", true}});
                 },
                 AgeDamaged},
        FileCase{"EmptyLastChunkAfterData",
                 [](Builder& b) {
                     // Both chunks verify, the second being just a tag. An empty last chunk is
                     // allowed only where the whole plaintext is empty, which keeps one plaintext
                     // from having two forms.
                     return b.file({{kFull, false}, {"", true}});
                 },
                 AgeDamaged},
        FileCase{"LastFlagMissingOnShortChunk",
                 [](Builder& b) {
                     return b.file({{"end", false}});
                 },
                 AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArmorCase {
    const char* name;
    std::string (*change)(const std::string& armored);
    AgeStatus expected;
};

class ArmorRule : public ::testing::TestWithParam<ArmorCase> {};

// Armors one sound file, lets the case change the armored text and opens the result, so the status
// depends on the armor's rules alone.
TEST_P(ArmorRule, IsReadOrRefused) {
    Builder b;
    // 300 bytes of file: six full lines and a padded last one.
    MemorySink sink;
    ArmorWriter writer(sink);
    // The cases need full lines followed by a shorter, padded last one. The payload here is 16
    // bytes of nonce, 68 of plaintext and 16 of tag; a change of the plaintext's size can remove
    // the padding that PaddingMissing and PaddingNotCanonical work on.
    const std::string file = b.file({{std::string(300 - 16 - 16 - 200, 'a'), true}});
    writer.writeAll(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    writer.finish();
    EXPECT_EQ(int(opened(GetParam().change(sink.bytes)).status), int(GetParam().expected));
}

// Replaces the first occurrence only. If from does not occur, find gives npos and replace throws,
// so a case whose pattern went missing fails instead of testing an unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmorRule,
    ::testing::Values(
        ArmorCase{"AsWritten", [](const std::string& a) { return a; }, AgeOk},
        ArmorCase{"WhitespaceAround",
                  [](const std::string& a) { return " \n\t\r\n" + a + "\n \n"; }, AgeOk},
        ArmorCase{"CrLfLines",
                  [](const std::string& a) {
                      std::string out;
                      for (const char c : a) {
                          out += c == '\n' ? std::string("\r\n") : std::string(1, c);
                      }
                      return out;
                  },
                  AgeOk},
        ArmorCase{"NoLineEndAfterEnd",
                  [](const std::string& a) { return a.substr(0, a.size() - 1); }, AgeOk},
        ArmorCase{"NoEndLine", [](const std::string& a) { return a.substr(0, a.find("-----END")); },
                  AgeDamaged},
        ArmorCase{"TextAfterEnd", [](const std::string& a) { return a + "x\n"; }, AgeDamaged},
        ArmorCase{"TextBeforeBegin", [](const std::string& a) { return "x\n" + a; }, AgeDamaged},
        ArmorCase{"ShortLineInside",
                  [](const std::string& a) { return replaced(a, "\n", "\nAAAA\n"); }, AgeDamaged},
        ArmorCase{"EmptyLineInside",
                  [](const std::string& a) {
                      const size_t second = a.find('\n', a.find('\n') + 1);
                      // second is the line end closing the first data line. It is kept in the
                      // rest, so the added one makes an empty line between two full ones.
                      return a.substr(0, second) + "\n" + a.substr(second);
                  },
                  AgeDamaged},
        ArmorCase{"LineTooLong",
                  [](const std::string& a) {
                      const size_t second = a.find('\n', a.find('\n') + 1);
                      // The line end itself is dropped, so the first data line, AAAA and the
                      // second data line become one line of 64 + 4 + 64 characters.
                      return a.substr(0, second) + "AAAA" + a.substr(second + 1);
                  },
                  AgeDamaged},
        ArmorCase{"TextOnTheBeginLine",
                  [](const std::string& a) { return replaced(a, "FILE-----\n", "FILE-----x\n"); },
                  AgeDamaged},
        ArmorCase{"TextOnTheEndLine",
                  [](const std::string& a) {
                      return replaced(a, "END AGE ENCRYPTED FILE-----",
                                      "END AGE ENCRYPTED FILE-----x");
                  },
                  AgeDamaged},
        // The same bytes, in lines of other lengths than the armor's.
        ArmorCase{"ALineSplitInTwo",
                  [](const std::string& a) {
                      std::string out = a;
                      // Splits the first data line of 64 characters into two of 32, each of which
                      // is correct base64 by itself.
                      return out.insert(a.find('\n') + 1 + 32, "\n");
                  },
                  AgeDamaged},
        ArmorCase{"LastTwoLinesAsOne",
                  [](const std::string& a) {
                      std::string out = a;
                      // The search starts 2 before the END line, on the last data character, to
                      // pass over the line end right before END. The one found is between the last
                      // full line and the short one.
                      return out.erase(out.rfind('\n', out.find("-----END") - 2), 1);
                  },
                  AgeDamaged},
        ArmorCase{"PaddingMissing", [](const std::string& a) { return replaced(a, "=\n", "\n"); },
                  AgeDamaged},
        ArmorCase{"PaddingNotCanonical",
                  [](const std::string& a) {
                      const size_t pad = a.find('=');
                      std::string out = a;
                      // Changes the last character before the padding so that bits which must be
                      // zero are set, as when Q becomes P. An A is handled apart: with its low bit
                      // flipped it would be '@', outside the alphabet, and test another rule.
                      out[pad - 1] = out[pad - 1] == 'A' ? 'B' : char(out[pad - 1] ^ 1);
                      return out;
                  },
                  AgeDamaged},
        ArmorCase{"OutsideAlphabet",
                  [](const std::string& a) {
                      std::string out = a;
                      out[a.find('\n') + 10] = '-';
                      return out;
                  },
                  AgeDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// 288 bytes of file: six full lines and no short one, so that an empty
// line before the END line would pass for the end of the data.
TEST(ArmorRule, AnEmptyLineBeforeTheEndIsRefused) {
    Builder b;
    MemorySink sink;
    ArmorWriter writer(sink);
    // With an empty plaintext the file's size is all that surrounds the text, and each plaintext
    // byte adds just one. 288 bytes are 6 lines of 48, which the assertion below makes certain.
    const size_t around = b.file({{"", true}}).size();
    const std::string file = b.file({{std::string(288 - around, 'a'), true}});
    ASSERT_EQ(file.size(), 288u);
    writer.writeAll(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    writer.finish();
    EXPECT_EQ(int(opened(sink.bytes).status), int(AgeOk));
    EXPECT_EQ(int(opened(replaced(sink.bytes, "\n-----END", "\n\n-----END")).status),
              int(AgeDamaged));
}

// A line too long for the armor ends the reading there, however much
// more the source would give.
TEST(ArmorRule, ALineWithoutEndIsRefusedWithoutReadingOn) {
    // 8 MiB without a line end follow the BEGIN line. Staying under 1 MiB delivered shows that the
    // reader gives up on the line's length instead of collecting it whole.
    MemorySource source(std::string(kArmorBegin) + "\n" + std::string(size_t{8} << 20, 'A'));
    MemorySink sink;
    EXPECT_EQ(int(decryptAge(source, kPassphrase, sink)), int(AgeDamaged));
    EXPECT_LT(source.delivered(), size_t{1} << 20);
}

// A file in memory read at offsets, as the payload's threads read a
// regular file; reads that reach failAt fail.
struct MemoryFile {
    std::string bytes;
    size_t failAt = SIZE_MAX;
    uint64_t counted = 0;

    // The callbacks hold this object's address, so it must stay in place and outlive them. The
    // first one reads, the second one adds up the sizes reported to it.
    FileReads reads() {
        return {[this](uint64_t offset, uint8_t* buffer, size_t size) -> ptrdiff_t {
                    // The requested end counts, not the bytes there are: with failAt 100, a read
                    // of 20 at offset 90 fails whole. A read that starts at or past the end of the
                    // bytes gives 0, the end of the file, even with failAt set.
                    if (offset + size > failAt && offset < bytes.size()) {
                        return -1;
                    }
                    const size_t from = std::min<size_t>(offset, bytes.size());
                    const size_t n = std::min(size, bytes.size() - from);
                    memcpy(buffer, bytes.data() + from, n);
                    return ptrdiff_t(n);
                },
                [this](uint64_t size) { counted += size; }};
    }
};

// A payload opened in order or at offsets; positional needs the nonce in
// the source as well, as a file's header reading leaves it.
PayloadStatus openedPayload(const uint8_t* fileKey, const std::string& payload, MemorySink& sink,
                            bool atOffsets, size_t failAt = SIZE_MAX,
                            const std::function<bool()>& afterBatch = {}) {
    MemorySource source(payload, 300'000, failAt);
    // The same bytes and the same failing point go to both inputs, so the two ways of reading can
    // be held to one result.
    MemoryFile file{payload, failAt};
    // Only a pointer to it is passed on, so it has to live until openPayload returns.
    const FileReads reads = file.reads();
    return openPayload(fileKey, {}, source, sink, afterBatch, 0, atOffsets ? &reads : nullptr);
}

// Sealing a file read at offsets gives what opening in order takes, and
// the other way round, at sizes around a batch and its last chunk.
class AtOffsets : public ::testing::TestWithParam<size_t> {};

TEST_P(AtOffsets, SealAndOpenAsInOrder) {
    const std::string plain = random(GetParam(), 11);
    const uint8_t fileKey[kFileKeySize] = {5};
    MemoryFile file{plain};
    MemorySink sealed;
    {
        PayloadWriter writer(sealed, fileKey);
        // sealFile carries the payload through to its last chunk, so no finish() follows it.
        EXPECT_EQ(writer.sealFile(file.reads(), {}), PayloadStatus::Ok);
    }
    // The sizes reported have to add up to the plaintext exactly, with no batch left out or
    // counted twice.
    EXPECT_EQ(file.counted, plain.size());
    MemorySink inOrder;
    EXPECT_EQ(openedPayload(fileKey, sealed.bytes, inOrder, false), PayloadStatus::Ok);
    EXPECT_TRUE(inOrder.bytes == plain);
    MemorySink atOffsets;
    EXPECT_EQ(openedPayload(fileKey, sealed.bytes, atOffsets, true), PayloadStatus::Ok);
    EXPECT_TRUE(atOffsets.bytes == plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AtOffsets,
                         ::testing::Values(0, 1, kChunkSize, 64 * kChunkSize - 1, 64 * kChunkSize,
                                           64 * kChunkSize + 1, 128 * kChunkSize,
                                           130 * kChunkSize + 5));

// A payload cut where a batch ends lacks its last chunk, though every
// chunk left verifies as one that is not the last: refused either way.
TEST(AtOffsets, APayloadCutAtABatchsEndIsDamaged) {
    // 131 chunks, so cuts after 64 and after 128 both fall on a batch's edge with real data behind
    // them.
    const std::string plain = random(130 * kChunkSize + 5, 14);
    const uint8_t fileKey[kFileKeySize] = {5};
    MemoryFile file{plain};
    MemorySink sealed;
    {
        PayloadWriter writer(sealed, fileKey);
        ASSERT_EQ(writer.sealFile(file.reads(), {}), PayloadStatus::Ok);
    }
    for (const size_t chunks : {64, 128}) {
        const std::string cut =
            sealed.bytes.substr(0, kPayloadNonceSize + chunks * kSealedChunkSize);
        for (const bool atOffsets : {false, true}) {
            MemorySink sink;
            EXPECT_EQ(openedPayload(fileKey, cut, sink, atOffsets), PayloadStatus::Damaged)
                << chunks << " chunks, at offsets " << atOffsets;
            // The final batch of the cut payload must be held back: with 64 chunks nothing is
            // written, with 128 only the first 64 chunks are.
            EXPECT_EQ(sink.bytes.size(), (chunks - 64) * kChunkSize);
        }
    }
}

// Whole files past the size from which their payload is read at offsets,
// binary and armored, through the file seam.
TEST(AtOffsets, WholeFilesGoThroughTheFileSeam) {
    // 9 * 64 / 4 is 144 chunks, 9 MiB, and 5 bytes more, so there are two full batches and a
    // partial third.
    const std::string plain = random(9 * 64 * kChunkSize / 4 + 5, 13);
    // The random number keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zuno-age-offsets-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(dir);
    const auto put = [&](const char* name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its name is given out for reading. A second call with the same name
        // overwrites the file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    const std::string plainName = put("plain", plain);
    for (const bool armor : {false, true}) {
        InputFile input;
        ASSERT_TRUE(input.open(plainName));
        MemorySink sealed;
        EXPECT_EQ(encryptAge(kPassphrase, input, sealed, {kFastWorkFactor, armor}), AgeOk);
        EXPECT_EQ(opened(sealed.bytes).plain.size(), plain.size());
        InputFile back;
        ASSERT_TRUE(back.open(put("sealed", sealed.bytes)));
        MemorySink sink;
        EXPECT_EQ(decryptAge(back, kPassphrase, sink, RunHooks{}), AgeOk) << "armor " << armor;
        EXPECT_TRUE(sink.bytes == plain) << "armor " << armor;
    }
    // With an error code remove_all does not throw, so a directory that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST(AtOffsets, AReadFailureEndsTheSealing) {
    const uint8_t fileKey[kFileKeySize] = {5};
    // The failing point is at chunk 150, in the third batch (chunks 128 to 191), so the error
    // comes up after earlier batches were read well.
    MemoryFile file{random(200 * kChunkSize, 12), 150 * kChunkSize};
    MemorySink sealed;
    PayloadWriter writer(sealed, fileKey);
    EXPECT_EQ(writer.sealFile(file.reads(), {}), PayloadStatus::ReadFailed);
}

// Batches are read while the one before is opened; a fault shows as it
// would in order, and nothing of a batch goes out before all of it verified.
struct LaterBatchCase {
    const char* name;
    // Counted from 0 in chunks, as failReadAt is; the test turns both into byte offsets of the
    // sealed payload.
    size_t flippedChunk; // SIZE_MAX: none
    size_t failReadAt;   // SIZE_MAX: none
    PayloadStatus expected;
    // How many whole batches of 64 chunks must have reached the sink when the run ends.
    size_t batchesOut;
};

class LaterBatch : public ::testing::TestWithParam<LaterBatchCase> {};

TEST_P(LaterBatch, EndsAsInOrder) {
    const LaterBatchCase& c = GetParam();
    constexpr size_t kChunks = 200;
    const std::string plain = random(kChunks * kChunkSize, 3);
    std::vector<Chunk> chunks;
    for (size_t i = 0; i < kChunks; ++i) {
        chunks.push_back({plain.substr(i * kChunkSize, kChunkSize), i + 1 == kChunks});
    }
    Builder b;
    std::string payload = b.payload(chunks);
    if (c.flippedChunk != SIZE_MAX) {
        // Passes the nonce and the sealed chunks before it, then goes 100 bytes in, which is
        // ciphertext and not the tag.
        payload[kPayloadNonceSize + c.flippedChunk * kSealedChunkSize + 100] ^= 0x01;
    }
    const size_t failAt =
        c.failReadAt == SIZE_MAX ? SIZE_MAX : kPayloadNonceSize + c.failReadAt * kSealedChunkSize;
    for (const bool atOffsets : {false, true}) {
        MemorySink sink;
        EXPECT_EQ(openedPayload(b.fileKey, payload, sink, atOffsets, failAt), c.expected)
            << "at offsets " << atOffsets;
        // Chunk 150 is in the third batch, so two batches, 8 MiB, are out and nothing of the
        // third, though its first 22 chunks are sound.
        EXPECT_EQ(sink.bytes.size(), c.batchesOut * 64 * kChunkSize) << "at offsets " << atOffsets;
        EXPECT_TRUE(plain.starts_with(sink.bytes));
    }
}

// The second case has two faults: chunk 70 is damaged and reading fails at chunk 140, in the batch
// after it. That read may already have failed while chunk 70 is being opened, yet the earlier
// fault has to win, with Damaged and just one batch out.
INSTANTIATE_TEST_SUITE_P(Cases, LaterBatch,
                         ::testing::Values(LaterBatchCase{"ThirdBatchFlipped", 150, SIZE_MAX,
                                                          PayloadStatus::Damaged, 2},
                                           LaterBatchCase{"SecondBatchFlippedThirdUnread", 70, 140,
                                                          PayloadStatus::Damaged, 1},
                                           LaterBatchCase{"ThirdBatchUnread", SIZE_MAX, 140,
                                                          PayloadStatus::ReadFailed, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtOffsets, AnEmptyLastChunkAfterDataIsDamaged) {
    Builder b;
    const std::string payload = b.payload({{kFull, false}, {"", true}});
    for (const bool atOffsets : {false, true}) {
        MemorySink sink;
        EXPECT_EQ(openedPayload(b.fileKey, payload, sink, atOffsets), PayloadStatus::Damaged)
            << "at offsets " << atOffsets;
    }
}

TEST(LaterBatch, ASoundPayloadGivesEveryByteInOrder) {
    Builder b;
    const std::string plain = random(3 * 64 * kChunkSize + 9, 4);
    std::vector<Chunk> chunks;
    for (size_t at = 0; at < plain.size(); at += kChunkSize) {
        // The last mark goes to the chunk that reaches the end of the text, here one of 9 bytes
        // alone in a fourth batch. A text of whole chunks would have its last full chunk marked,
        // with no empty one added.
        chunks.push_back({plain.substr(at, kChunkSize), at + kChunkSize >= plain.size()});
    }
    MemorySource source(b.payload(chunks), 1'000'003);
    MemorySink sink;
    EXPECT_EQ(openPayload(b.fileKey, {}, source, sink), PayloadStatus::Ok);
    EXPECT_TRUE(sink.bytes == plain);
}

TEST(Cancel, FalseAfterABatchStopsTheRun) {
    Builder b;
    const std::vector<Chunk> chunks(200, Chunk{std::string(kChunkSize, 'c'), false});
    std::vector<Chunk> file = chunks;
    file.back().last = true;
    for (const bool atOffsets : {false, true}) {
        MemorySink sink;
        int batches = 0;
        // The hook agrees after the first batch and declines after the second. The run must then
        // stop although the rest is sound, and must not call the hook again.
        EXPECT_EQ(openedPayload(b.fileKey, b.payload(file), sink, atOffsets, SIZE_MAX,
                                [&] { return ++batches < 2; }),
                  PayloadStatus::Stopped);
        EXPECT_EQ(batches, 2);
        // The batch after which the hook declines is already written, so stopping leaves two full
        // batches in the sink.
        EXPECT_EQ(sink.bytes.size(), 2 * 64 * kChunkSize);
    }
}

TEST(Output, AFailingSinkIsAWriteFailure) {
    Builder b;
    MemorySource source(b.file({{kFull, false}, {"end", true}}));
    // 10 is far below the first chunk's plaintext, so the very first batch cannot be taken whole.
    MemorySink sink(10);
    EXPECT_EQ(decryptAge(source, kPassphrase, sink), AgeWriteFailed);
}

TEST(Input, AFailingSourceIsAReadFailure) {
    Builder b;
    const std::string file = b.file({{kFull, false}, {"end", true}});
    // The source fails 5 bytes before the end, inside the last tag, after header and key were read
    // well. It must not pass for a file cut short, which would be AgeDamaged.
    MemorySource source(file, SIZE_MAX, file.size() - 5);
    MemorySink sink;
    EXPECT_EQ(decryptAge(source, kPassphrase, sink), AgeCannotOpen);
}

} // namespace
