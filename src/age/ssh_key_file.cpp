// OpenSSH's private key files: the armor, "openssh-key-v1" with its cipher
// and KDF, the private section inside, and the older PEM form of RSA.
#include "age/ssh_key_file.h"
#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/ssh_key_ciphers.h"
#include "age/ssh_keys.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"
#include "crypto/bcrypt_pbkdf.h"

#include <gcrypt.h>

#include <cstring>
#include <optional>
#include <vector>

namespace age {

namespace {

constexpr std::string_view kOpensshLabel = "OPENSSH PRIVATE KEY";
constexpr std::string_view kRsaLabel = "RSA PRIVATE KEY";
// The length is given because the terminating NUL belongs to the magic: 14 characters and the zero
// byte make 15. Built from the literal alone, the view would stop before it.
constexpr std::string_view kMagic{"openssh-key-v1\0", 15};
constexpr std::string_view kEd25519 = "ssh-ed25519";
constexpr std::string_view kRsa = "ssh-rsa";
// Far above ssh-keygen's 16 (about a second each), and a bound on the
// time a hostile file can make us spend.
constexpr uint32_t kMaxRounds = 1024;

// Splits at '\n' and drops one '\r' before it, so files with CRLF ends compare equal to the
// expected BEGIN and END lines. Blank lines at the end go too, which lets unarmor take the last
// element as the END line; "a\r\n\n" gives just "a". The views point into text.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// The private section's one key, checked against the stored public key.
std::unique_ptr<Identity> identityOf(std::string_view plain, const std::string& wire,
                                     size_t blockSize, SshKeyError checkFailure,
                                     SshKeyProblem& problem) {
    // Two equal random words open the section. After a cipher without a tag they are the first
    // sign of a wrong passphrase, and with no cipher they can only mean damage, so the caller
    // chooses which error a difference stands for.
    WireReader reader(plain);
    const uint32_t check1 = reader.u32();
    const uint32_t check2 = reader.u32();
    if (!reader.ok() || check1 != check2) {
        problem.error = checkFailure;
        return nullptr;
    }
    const std::string_view type = reader.string();
    std::unique_ptr<Identity> identity;
    // The public key is rebuilt here from the private fields, in the wire encoding, and compared
    // below with the one stored in the clear. Without that, a file could be matched to stanzas by
    // one key and try to open them with another.
    std::string own;
    putString(own, type);
    if (type == kEd25519) {
        const std::string_view pub = reader.string();
        const std::string_view secret = reader.string();
        putString(own, pub);
        // The 64 bytes are the 32-byte seed followed by the public key, so the second half has to
        // repeat pub.
        if (reader.ok() && pub.size() == 32 && secret.size() == 64 && secret.substr(32) == pub) {
            identity = std::make_unique<SshEd25519Identity>(
                wire, reinterpret_cast<const uint8_t*>(secret.data()));
        }
    } else if (type == kRsa) {
        RsaSecret key;
        // The private section stores n before e, while the public encoding has e before n; hence
        // the swapped order of the putMpint calls below.
        key.n = std::string(reader.mpint());
        key.e = std::string(reader.mpint());
        key.d = SecretBytes(reader.mpint());
        reader.mpint(); // iqmp: libgcrypt's u is of p and q the other way round
        key.p = SecretBytes(reader.mpint());
        key.q = SecretBytes(reader.mpint());
        putMpint(own, key.e);
        putMpint(own, key.n);
        if (reader.ok() && key.consistent()) {
            identity = std::make_unique<SshRsaIdentity>(wire, std::move(key));
        }
    } else {
        problem.error = SshKeyError::UnsupportedType;
        problem.name = std::string(type);
        return nullptr;
    }
    reader.string(); // the comment
    if (!reader.ok() || !identity) {
        // Every field there, but the key's parts do not fit together.
        problem.error = reader.ok() ? SshKeyError::Damaged : SshKeyError::Truncated;
        return nullptr;
    }
    if (own != wire) {
        problem.error = SshKeyError::KeyMismatch;
        return nullptr;
    }
    // Padding 1, 2, 3, ... up to the cipher's block.
    const std::string_view padding = reader.rest();
    // Less than one block, so a key that already fills its last block has no padding. With a block
    // of 8, three bytes short means exactly 01 02 03; eight or more bytes left over are refused.
    bool padded = padding.size() < blockSize;
    for (size_t i = 0; i < padding.size(); ++i) {
        padded = padded && uint8_t(padding[i]) == i + 1;
    }
    if (!padded) {
        problem.error = SshKeyError::Damaged;
        return nullptr;
    }
    return identity;
}

// The parts of an openssh-key-v1 file that stay as they are until the
// passphrase comes.
struct SealedKey {
    // Points into the static cipher table, so copies of this struct can share it. The other fields
    // own their bytes, because parseSshIdentity wipes the decoded file as soon as opensshIdentity
    // returns.
    const SshCipher* cipher = nullptr;
    std::string salt;
    uint32_t rounds = 0;
    std::string wire;
    std::string sealed;
    std::string tag;
};

// Runs the whole opening: passphrase and salt through the KDF, key and IV to the cipher, then the
// plaintext to identityOf. It leaves key unchanged, so it can be called again with another
// passphrase. With the none cipher the KDF is skipped and passphrase is not looked at.
std::unique_ptr<Identity> unseal(const SealedKey& key, std::string_view passphrase,
                                 SshKeyProblem& problem) {
    const SshCipher& cipher = *key.cipher;
    SecretBytes keyAndIv;
    keyAndIv.resize(cipher.keySize + cipher.ivSize);
    if (cipher.keySize != 0 &&
        !bcryptPbkdf(reinterpret_cast<const uint8_t*>(passphrase.data()), passphrase.size(),
                     reinterpret_cast<const uint8_t*>(key.salt.data()), key.salt.size(), key.rounds,
                     reinterpret_cast<uint8_t*>(keyAndIv.data()), keyAndIv.size())) {
        problem.error = SshKeyError::Damaged;
        return nullptr;
    }
    SecretBytes plain;
    if (!openSshCipher(cipher, keyAndIv, key.sealed, key.tag, plain)) {
        problem.error = SshKeyError::WrongPassphrase;
        return nullptr;
    }
    // CTR and CBC accept any key, so unequal check words under a cipher are reported as a wrong
    // passphrase.
    const SshKeyError checkFailure =
        cipher.keySize == 0 ? SshKeyError::Damaged : SshKeyError::WrongPassphrase;
    return identityOf(plain.view(), key.wire, cipher.blockSize, checkFailure, problem);
}

// key.cipher must be set before the call, since the KDF and the cipher have to agree: "none" goes
// only with the none cipher and empty options, "bcrypt" only with a real cipher, a salt that is
// not empty and 1 to kMaxRounds rounds. Any other pairing is Damaged.
bool readKdf(std::string_view kdf, std::string_view options, SealedKey& key,
             SshKeyProblem& problem) {
    if (kdf == "none") {
        if (key.cipher->keySize != 0 || !options.empty()) {
            problem.error = SshKeyError::Damaged;
            return false;
        }
        return true;
    }
    if (kdf != "bcrypt") {
        problem.error = SshKeyError::UnknownKdf;
        problem.name = std::string(kdf);
        return false;
    }
    WireReader reader(options);
    key.salt = std::string(reader.string());
    key.rounds = reader.u32();
    if (!reader.atEnd() || key.cipher->keySize == 0 || key.salt.empty() || key.rounds == 0 ||
        key.rounds > kMaxRounds) {
        problem.error = SshKeyError::Damaged;
        return false;
    }
    return true;
}

std::unique_ptr<Identity> opensshIdentity(std::string_view data,
                                          std::shared_ptr<SshPassphrase> passphrase,
                                          SshKeyProblem& problem) {
    if (data.substr(0, kMagic.size()) != kMagic) {
        problem.error = SshKeyError::NotOpenssh;
        return nullptr;
    }
    WireReader reader(data.substr(kMagic.size()));
    const std::string_view cipherName = reader.string();
    const std::string_view kdf = reader.string();
    const std::string_view kdfOptions = reader.string();
    const uint32_t count = reader.u32();
    if (!reader.ok()) {
        problem.error = SshKeyError::Truncated;
        return nullptr;
    }
    SealedKey key;
    key.cipher = findSshCipher(cipherName);
    if (key.cipher == nullptr) {
        problem.error = SshKeyError::UnknownCipher;
        problem.name = std::string(cipherName);
        return nullptr;
    }
    if (!readKdf(kdf, kdfOptions, key, problem)) {
        return nullptr;
    }
    if (count != 1) {
        problem.error = SshKeyError::SeveralKeys;
        return nullptr;
    }
    // The public key and the sealed part are strings with their own length, but the tag follows as
    // bare bytes, so its size has to come from the cipher: 16 for the AEAD ones, 0 for the rest.
    key.wire = std::string(reader.string());
    key.sealed = std::string(reader.string());
    key.tag = std::string(reader.bytes(key.cipher->tagSize));
    if (!reader.atEnd() || key.sealed.size() % key.cipher->blockSize != 0) {
        problem.error = SshKeyError::Truncated;
        return nullptr;
    }
    // The stored public key must be one that age decrypts with.
    if (!usableSshIdentityKey(key.wire, problem)) {
        return nullptr;
    }
    if (key.cipher->keySize == 0) {
        // Under no cipher the "sealed" part is the private key itself.
        auto identity = unseal(key, {}, problem);
        wipeString(key.sealed);
        return identity;
    }
    // Copied before key moves into the closure. Both are needed: this one gives the identity its
    // tag, while unseal compares the private key against the one inside key.
    std::string wire = key.wire;
    auto open = [key = std::move(key)](std::string_view pass, SshKeyProblem& why) {
        return unseal(key, pass, why);
    };
    return sealedSshIdentity(std::move(wire), std::move(open), std::move(passphrase));
}

} // namespace

std::string beginLine(std::string_view label) {
    return "-----BEGIN " + std::string(label) + "-----";
}

static std::string endLine(std::string_view label) {
    return "-----END " + std::string(label) + "-----";
}

// Expects the BEGIN line first and the END line last, with nothing but line ends after it. Between
// them a line with a colon is a header, which is unambiguous because base64 has no colon, and all
// others are joined as the body; the blank line after PEM headers adds nothing. The headers are
// views into text, so text must outlive them.
Armored unarmor(std::string_view text, std::string_view label, SshKeyProblem& problem) {
    Armored out;
    const auto lines = linesOf(text);
    if (lines.size() < 2 || lines.front() != beginLine(label) || lines.back() != endLine(label)) {
        problem.error = SshKeyError::BadArmor;
        return out;
    }
    std::string base64;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].find(':') != std::string_view::npos) {
            out.headers.push_back(lines[i]);
        } else {
            base64.append(lines[i]);
        }
    }
    out.data = base64Decode(base64, true);
    // An empty body counts as bad too, so a caller that finds data set can rely on at least one
    // byte.
    if (!out.data || out.data->empty()) {
        out.data.reset();
        problem.error = SshKeyError::BadBase64;
    }
    return out;
}

// Takes in more labels than parseSshIdentity can read. A PKCS #8, EC or DSA key is thus still
// known as a key file and then refused there as UnsupportedType, with its first line as the name.
bool looksLikeSshKeyFile(std::string_view text) {
    for (std::string_view label :
         {kOpensshLabel, kRsaLabel, std::string_view("PRIVATE KEY"),
          std::string_view("EC PRIVATE KEY"), std::string_view("DSA PRIVATE KEY")}) {
        const std::string begin = beginLine(label);
        if (text.substr(0, begin.size()) == begin) {
            return true;
        }
    }
    return false;
}

// A protected key: its tag is known from the public key, and the
// passphrase is asked for the first stanza that carries it.
class SealedIdentity : public Identity {
  public:
    // The members are initialized in the order they are declared, so tag_ is computed from wire_
    // once that is filled. The parameter wire has been moved from by then and must not be used.
    SealedIdentity(std::string wire, SshOpener open, std::shared_ptr<SshPassphrase> passphrase)
        : wire_(std::move(wire)), open_(std::move(open)), passphrase_(std::move(passphrase)),
          tag_(sshTag(wire_)) {
        WireReader reader(wire_);
        type_ = std::string(reader.string());
    }

    // Goes from sealed to either opened or failed, and stays there. While sealed, a stanza must
    // match in type and tag before the passphrase is asked; once opened, every stanza goes
    // straight to the real identity. After a failure each call answers Failed at once, so a file
    // with several stanzas does not ask again and again.
    StanzaTry unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const override {
        if (!opened_) {
            if (failed_) {
                return StanzaTry::Failed;
            }
            // Of its type without a tag: damaged, as the opened key would say.
            if (!stanza.args.empty() && stanza.args[0] == type_ && stanza.args.size() < 2) {
                return StanzaTry::Damaged;
            }
            if (!stanzaTagIs(stanza, type_, tag_)) {
                return StanzaTry::NotMine;
            }
            if (!open()) {
                failed_ = true;
                return StanzaTry::Failed;
            }
        }
        return opened_->unwrap(stanza, fileKey);
    }

    std::string recipientText() const override { return sshKeyText(wire_); }

  private:
    bool open() const {
        SecretBytes passphrase;
        // No call to failed() here: when get() returns false, the source already knows the cause
        // and tells it itself.
        if (!passphrase_ || !passphrase_->get(passphrase)) {
            return false;
        }
        SshKeyProblem problem;
        opened_ = open_(passphrase.view(), problem);
        // A protected PEM key takes its public key from a separate ".pub" file, which may belong
        // to another key. This is where that shows, since only the opened key can tell its own
        // public half.
        if (opened_ && opened_->recipientText() != sshKeyText(wire_)) {
            opened_.reset();
            problem.error = SshKeyError::KeyMismatch;
        }
        if (!opened_) {
            passphrase_->failed(problem);
        }
        return opened_ != nullptr;
    }

    std::string wire_;
    SshOpener open_;
    std::shared_ptr<SshPassphrase> passphrase_;
    std::string tag_;
    std::string type_;
    mutable std::unique_ptr<Identity> opened_;
    mutable bool failed_ = false;
};

std::unique_ptr<Identity> sealedSshIdentity(std::string wire, SshOpener open,
                                            std::shared_ptr<SshPassphrase> passphrase) {
    return std::make_unique<SealedIdentity>(std::move(wire), std::move(open),
                                            std::move(passphrase));
}

bool needsPublicKeyFile(std::string_view text) {
    return text.substr(0, beginLine(kRsaLabel).size()) == beginLine(kRsaLabel) &&
           text.find("Proc-Type: 4,ENCRYPTED") != std::string_view::npos;
}

// Chooses the reader by the first line. The old RSA form goes to pemIdentity with the ".pub" text,
// the OpenSSH form is unarmored and parsed here, and any other start is refused with its first
// line as the name.
std::unique_ptr<Identity> parseSshIdentity(std::string_view text,
                                           std::shared_ptr<SshPassphrase> passphrase,
                                           SshKeyProblem& problem, std::string_view publicLine) {
    problem = {};
    if (text.substr(0, beginLine(kRsaLabel).size()) == beginLine(kRsaLabel)) {
        return pemIdentity(text, publicLine, std::move(passphrase), problem);
    }
    if (text.substr(0, beginLine(kOpensshLabel).size()) != beginLine(kOpensshLabel)) {
        problem.error = SshKeyError::UnsupportedType;
        problem.name = std::string(text.substr(0, text.find('\n')));
        return nullptr;
    }
    Armored armored = unarmor(text, kOpensshLabel, problem);
    if (!armored.data) {
        return nullptr;
    }
    // Headers belong to the old PEM form alone; in an OpenSSH file a line with a colon is just a
    // bad body.
    if (!armored.headers.empty()) {
        problem.error = SshKeyError::BadBase64;
        return nullptr;
    }
    auto identity = opensshIdentity(*armored.data, std::move(passphrase), problem);
    // Wiped whether or not the parse worked, as an unprotected file holds the private key in these
    // bytes. The identity keeps copies, so nothing points here any more.
    wipeString(*armored.data);
    return identity;
}

} // namespace age
