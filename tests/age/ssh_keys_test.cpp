// ssh keys as age recipients and identities: the Ed25519 to Curve25519
// conversion against libsodium's published pair, files that Debian's age
// wrote to ssh-keygen's keys, round trips through every cipher ssh-keygen
// seals a key with, and tables of malformed public key lines and key files;
// a protected PEM key with the .pub beside it, as age reads it.
#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/passphrase.h"
#include "age/ssh_keys.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"
#include "age/x25519.h"
#include "support/hex.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace age;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZUNO_TEST_DATA) + "/fixtures/ssh/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}

// Counts the times it is asked, and what went wrong.
class TestPassphrase : public SshPassphrase {
  public:
    explicit TestPassphrase(std::string text) : text_(std::move(text)) {}
    bool get(SecretBytes& out) override {
        ++asked;
        out = SecretBytes(text_);
        return true;
    }
    void failed(const SshKeyProblem& problem) override { failure = problem.error; }

    int asked = 0;
    SshKeyError failure = SshKeyError::None;

  private:
    std::string text_;
};

// libsodium's test/default/ed25519_convert: a seed, its Ed25519 public key
// and the Curve25519 form of both halves.
constexpr const char* kSeed = "421151a459faeade3d247115f94aedae42318124095afabe4d1451a559faedee";
constexpr const char* kEdPublic =
    "b5076a8474a832daee4dd5b4040983b6623b5f344aca57d4d6ee4baf3f259e6e";
constexpr const char* kXPublic = "f1814f0e8ff1043d8a44d25babff3cedcae6c22c3edaa48f857ae70de2baae50";
constexpr const char* kXSecret = "8052030376d47112be7f73ed7a019293dd12ad910b654455798b4667d73de166";

TEST(SshEd25519, ConvertsToCurve25519AsLibsodium) {
    uint8_t u[32];
    ASSERT_TRUE(ed25519ToX25519(fromHex(kEdPublic).data(), u));
    EXPECT_EQ(toHex(u, 32), kXPublic);
    // The secret side: the first half of SHA-512(seed), clamped, is the
    // scalar whose public key that is.
    uint8_t digest[64];
    gcry_md_hash_buffer(GCRY_MD_SHA512, digest, fromHex(kSeed).data(), 32);
    digest[0] &= 248;
    digest[31] = (digest[31] & 127) | 64;
    EXPECT_EQ(toHex(digest, 32), kXSecret);
    uint8_t pub[32];
    x25519Base(digest, pub);
    EXPECT_EQ(toHex(pub, 32), kXPublic);
}

TEST(SshEd25519, RefusesPointsOffTheCurveAndOfLowOrder) {
    uint8_t u[32];
    // y = 2 has no x on the curve; y = 1 is the neutral point, y = -1 of order 2.
    auto y = fromHex(std::string(64, '0'));
    y[0] = 2;
    EXPECT_FALSE(ed25519ToX25519(y.data(), u));
    y[0] = 1;
    EXPECT_FALSE(ed25519ToX25519(y.data(), u));
    auto minusOne = fromHex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f");
    EXPECT_FALSE(ed25519ToX25519(minusOne.data(), u));
}

std::string wireOf(std::string_view type, std::string_view key) {
    std::string wire;
    putString(wire, type);
    putString(wire, key);
    return wire;
}

std::string lineOf(std::string_view type, const std::string& wire) {
    return std::string(type) + " " + base64Encode(wire, true) + " someone@host";
}

struct LineCase {
    const char* name;
    std::string line;
    SshKeyError error;
};

TEST(SshRecipient, RefusesMalformedLines) {
    const std::string edKey(reinterpret_cast<const char*>(fromHex(kEdPublic).data()), 32);
    const std::string good = lineOf("ssh-ed25519", wireOf("ssh-ed25519", edKey));
    ASSERT_NE(parseSshRecipient(good, *std::make_unique<SshKeyProblem>()), nullptr);
    std::string longer = wireOf("ssh-ed25519", edKey) + "x";
    const LineCase cases[] = {
        {"bad base64", "ssh-ed25519 AAAA*AAA", SshKeyError::BadBase64},
        {"no key", "ssh-ed25519", SshKeyError::BadBase64},
        {"another type inside", lineOf("ssh-ed25519", wireOf("ssh-rsa", edKey)),
         SshKeyError::WrongType},
        {"short key", lineOf("ssh-ed25519", wireOf("ssh-ed25519", edKey.substr(1))),
         SshKeyError::Truncated},
        {"bytes after the key", lineOf("ssh-ed25519", longer), SshKeyError::Truncated},
        {"truncated length", lineOf("ssh-ed25519", std::string("\0\0\0\x0bssh-ed", 10)),
         SshKeyError::Truncated},
        {"ecdsa", fixture("ecdsa.pub"), SshKeyError::UnsupportedType},
        {"sk", "sk-ssh-ed25519@openssh.com AAAA", SshKeyError::UnsupportedType},
        {"rsa of 1024 bits", fixture("rsa1024.pub"), SshKeyError::TooSmall},
    };
    for (const LineCase& c : cases) {
        SshKeyProblem problem;
        EXPECT_EQ(parseSshRecipient(c.line, problem), nullptr) << c.name;
        EXPECT_EQ(problem.error, c.error) << c.name;
        EXPECT_TRUE(looksLikeSshKey(c.line)) << c.name;
    }
    SshKeyProblem problem;
    parseSshRecipient(fixture("ecdsa.pub"), problem);
    EXPECT_EQ(problem.name, "ecdsa-sha2-nistp256");
    EXPECT_FALSE(looksLikeSshKey("age1qqqq"));
}

// A header's stanzas and MAC, and its own copy of the MAC's input (a
// parsed Header only points into the text it was read from).
struct HeldHeader {
    std::vector<Stanza> stanzas;
    std::string macInput;
    std::string mac;
};

// The header of an age file.
HeldHeader headerOf(const std::string& file) {
    const size_t macLine = file.find("\n--- ");
    const size_t end = file.find('\n', macLine + 1);
    const auto header = parseHeader(std::string_view(file).substr(0, end + 1));
    EXPECT_TRUE(header.has_value());
    if (!header) {
        return {};
    }
    return {header->stanzas, std::string(header->macInput), header->mac};
}

// Whether identity opens one of header's stanzas to the key its MAC names.
bool opens(const Identity& identity, const HeldHeader& header) {
    for (const Stanza& stanza : header.stanzas) {
        uint8_t fileKey[kFileKeySize];
        if (identity.unwrap(stanza, fileKey) == StanzaTry::Opened) {
            uint8_t mac[kMacSize];
            headerMac(fileKey, header.macInput, mac);
            return std::string(reinterpret_cast<char*>(mac), kMacSize) == header.mac;
        }
    }
    return false;
}

// A protected PEM key comes with the ".pub" beside it.
std::unique_ptr<Identity> identityOf(const std::string& name,
                                     std::shared_ptr<SshPassphrase> passphrase = nullptr) {
    SshKeyProblem problem;
    const std::string text = fixture(name);
    auto identity = parseSshIdentity(text, std::move(passphrase), problem,
                                     needsPublicKeyFile(text) ? fixture(name + ".pub") : "");
    EXPECT_NE(identity, nullptr) << name << " " << int(problem.error);
    return identity;
}

std::unique_ptr<Recipient> recipientOf(const std::string& name) {
    SshKeyProblem problem;
    auto recipient = parseSshRecipient(fixture(name + ".pub"), problem);
    EXPECT_NE(recipient, nullptr) << name << " " << int(problem.error);
    return recipient;
}

HeldHeader headerFor(const Recipient& recipient, uint8_t fileKey[kFileKeySize]) {
    randomBytes(fileKey, kFileKeySize);
    const std::vector<Stanza> stanzas = {recipient.wrap(fileKey)};
    HeldHeader header;
    header.stanzas = stanzas;
    header.macInput = formatHeader(stanzas);
    uint8_t mac[kMacSize];
    headerMac(fileKey, header.macInput, mac);
    header.mac.assign(reinterpret_cast<char*>(mac), kMacSize);
    return header;
}

TEST(SshIdentity, OpensFilesAgeWrote) {
    for (const char* key : {"ed25519", "rsa2048", "rsa2048-pem"}) {
        auto identity = identityOf(key);
        ASSERT_NE(identity, nullptr);
        EXPECT_TRUE(opens(*identity, headerOf(fixture(std::string(key) + ".age")))) << key;
    }
    for (const char* key : {"ed25519-aes256-ctr", "rsa2048-pem-encrypted"}) {
        auto passphrase = std::make_shared<TestPassphrase>("zuno test");
        auto identity = identityOf(key, passphrase);
        ASSERT_NE(identity, nullptr);
        EXPECT_TRUE(opens(*identity, headerOf(fixture(std::string(key) + ".age")))) << key;
        EXPECT_EQ(passphrase->asked, 1);
    }
}

// The writer bounds its header by what each recipient says its stanza takes.
TEST(SshRecipient, WrappedSizeIsTheStanzasOwn) {
    for (const char* key : {"ed25519", "rsa2048", "rsa2048-aes128-ctr"}) {
        auto recipient = recipientOf(key);
        ASSERT_NE(recipient, nullptr);
        const uint8_t fileKey[kFileKeySize] = {};
        EXPECT_EQ(formattedSize(recipient->wrap(fileKey)), recipient->wrappedSize()) << key;
    }
}

// age refuses to encrypt to an RSA key under 2048 bits, but decrypts with
// one: so does the identity.
TEST(SshIdentity, ShortRsaKeyStillDecrypts) {
    auto identity = identityOf("rsa1024");
    ASSERT_NE(identity, nullptr);
    const std::string line = fixture("rsa1024.pub");
    auto wire = base64Decode(line.substr(8, line.find(' ', 8) - 8), true);
    ASSERT_TRUE(wire.has_value());
    WireReader reader(*wire);
    reader.string();
    const std::string e(reader.mpint());
    const std::string n(reader.mpint());
    uint8_t fileKey[kFileKeySize];
    EXPECT_TRUE(opens(*identity, headerFor(SshRsaRecipient(*wire, n, e), fileKey)));
    EXPECT_FALSE(opens(*identity, headerOf(fixture("rsa2048.age"))));
}

// Every cipher ssh-keygen -Z offers that a key file may use; the
// passphrase is asked once, and only for a stanza with the key's tag.
TEST(SshIdentity, ProtectedKeysOpenOnlyForTheirStanzas) {
    for (const char* key : {"ed25519-aes256-ctr", "ed25519-aes256-gcm", "ed25519-chacha20-poly1305",
                            "rsa2048-aes128-ctr", "rsa2048-pem-encrypted"}) {
        auto passphrase = std::make_shared<TestPassphrase>("zuno test");
        auto identity = identityOf(key, passphrase);
        ASSERT_NE(identity, nullptr);
        uint8_t fileKey[kFileKeySize];
        const bool rsa = std::string(key).find("rsa") == 0;
        const HeldHeader other = headerFor(*recipientOf(rsa ? "rsa2048" : "ed25519"), fileKey);
        EXPECT_FALSE(opens(*identity, other)) << key;
        EXPECT_EQ(passphrase->asked, 0) << key;
        EXPECT_TRUE(opens(*identity, headerFor(*recipientOf(key), fileKey))) << key;
        EXPECT_TRUE(opens(*identity, headerFor(*recipientOf(key), fileKey))) << key;
        EXPECT_EQ(passphrase->asked, 1) << key;
    }
}

TEST(SshIdentity, WrongPassphraseFails) {
    for (const char* key : {"ed25519-aes256-ctr", "ed25519-aes256-gcm", "ed25519-chacha20-poly1305",
                            "rsa2048-pem-encrypted"}) {
        auto passphrase = std::make_shared<TestPassphrase>("not it");
        auto identity = identityOf(key, passphrase);
        ASSERT_NE(identity, nullptr);
        uint8_t fileKey[kFileKeySize];
        const HeldHeader header = headerFor(*recipientOf(key), fileKey);
        EXPECT_EQ(identity->unwrap(header.stanzas[0], fileKey), StanzaTry::Failed) << key;
        EXPECT_EQ(passphrase->failure, SshKeyError::WrongPassphrase) << key;
        EXPECT_EQ(identity->unwrap(header.stanzas[0], fileKey), StanzaTry::Failed) << key;
        EXPECT_EQ(passphrase->asked, 1) << key;
    }
}

// An unprotected openssh-key-v1 file of the libsodium key, with one part
// changed at a time.
struct KeyFileParts {
    std::string magic{"openssh-key-v1\0", 15};
    std::string cipher = "none";
    std::string kdf = "none";
    std::string kdfOptions;
    uint32_t count = 1;
    std::string publicType = "ssh-ed25519";
    uint32_t check2 = 0x01020304;
    std::string privateType = "ssh-ed25519";
    bool badPadding = false;
    bool otherPublicHalf = false; // in the 64-byte secret key
    std::string trailing;

    std::string text() const {
        const std::string seed(reinterpret_cast<const char*>(fromHex(kSeed).data()), 32);
        const std::string pub(reinterpret_cast<const char*>(fromHex(kEdPublic).data()), 32);
        std::string secret;
        putU32(secret, 0x01020304);
        putU32(secret, check2);
        putString(secret, privateType);
        putString(secret, pub);
        std::string half = pub;
        half[0] = char(half[0] ^ (otherPublicHalf ? 1 : 0));
        putString(secret, seed + half);
        putString(secret, "comment");
        for (char i = 1; secret.size() % 8 != 0; ++i) {
            secret += badPadding ? char(i + 1) : i;
        }
        std::string data = magic;
        putString(data, cipher);
        putString(data, kdf);
        putString(data, kdfOptions);
        putU32(data, count);
        putString(data, wireOf(publicType, pub));
        putString(data, secret);
        data += trailing;
        std::string out = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
        const std::string body = base64Encode(data, true);
        for (size_t i = 0; i < body.size(); i += 70) {
            out += body.substr(i, 70) + "\n";
        }
        return out + "-----END OPENSSH PRIVATE KEY-----\n";
    }
};

struct FileCase {
    const char* name;
    std::string text;
    SshKeyError error;
    const char* told = "";
};

template <typename Change> std::string changed(Change change) {
    KeyFileParts parts;
    change(parts);
    return parts.text();
}

TEST(SshIdentity, RefusesMalformedKeyFiles) {
    const std::string good = KeyFileParts().text();
    {
        SshKeyProblem problem;
        auto identity = parseSshIdentity(good, nullptr, problem);
        ASSERT_NE(identity, nullptr) << int(problem.error);
        uint8_t fileKey[kFileKeySize];
        const std::string pub(reinterpret_cast<const char*>(fromHex(kEdPublic).data()), 32);
        auto recipient =
            parseSshRecipient(lineOf("ssh-ed25519", wireOf("ssh-ed25519", pub)), problem);
        EXPECT_TRUE(opens(*identity, headerFor(*recipient, fileKey)));
    }
    std::string noEnd = good.substr(0, good.find("-----END"));
    std::string badBase64 = good;
    badBase64[40] = '*';
    const FileCase cases[] = {
        {"no END line", noEnd, SshKeyError::BadArmor},
        {"bad base64", badBase64, SshKeyError::BadBase64},
        {"truncated", good.substr(0, 60) + "\n-----END OPENSSH PRIVATE KEY-----\n",
         SshKeyError::Truncated},
        {"other magic", changed([](auto& p) { p.magic = std::string("openssh-key-v2\0", 15); }),
         SshKeyError::NotOpenssh},
        {"unknown cipher", changed([](auto& p) { p.cipher = "3des-cbc"; }),
         SshKeyError::UnknownCipher, "3des-cbc"},
        {"unknown kdf", changed([](auto& p) {
             p.cipher = "aes256-ctr";
             p.kdf = "scrypt";
         }),
         SshKeyError::UnknownKdf, "scrypt"},
        {"two keys", changed([](auto& p) { p.count = 2; }), SshKeyError::SeveralKeys},
        {"wrong check bytes", changed([](auto& p) { p.check2 = 0x01020305; }),
         SshKeyError::Damaged},
        {"bad padding", changed([](auto& p) { p.badPadding = true; }), SshKeyError::Damaged},
        {"secret key's public half differs", changed([](auto& p) { p.otherPublicHalf = true; }),
         SshKeyError::Damaged},
        {"data after the key", changed([](auto& p) { p.trailing = "x"; }), SshKeyError::Truncated},
        {"public and private of other types", changed([](auto& p) { p.privateType = "ssh-rsa"; }),
         SshKeyError::Truncated},
        {"unsupported type", changed([](auto& p) { p.publicType = "ssh-dss"; }),
         SshKeyError::UnsupportedType, "ssh-dss"},
        {"protected PEM without its .pub", fixture("rsa2048-pem-encrypted"),
         SshKeyError::NoPublicKey},
    };
    for (const FileCase& c : cases) {
        SshKeyProblem problem;
        EXPECT_EQ(parseSshIdentity(c.text, nullptr, problem), nullptr) << c.name;
        EXPECT_EQ(problem.error, c.error) << c.name;
        EXPECT_EQ(problem.name, c.told) << c.name;
    }
}

} // namespace
