// RSA keys in the older PEM form, PKCS #1's RSAPrivateKey in DER, which
// "ssh-keygen -m PEM" still writes and older OpenSSH wrote by default:
// plain, or under a passphrase with the cipher its DEK-Info header names
// and a key from MD5 over the passphrase and the IV (OpenSSL's
// EVP_BytesToKey). Such a file holds no public key: as age does, it comes
// from the ".pub" file beside.
#include "age/base64.h"
#include "age/gcrypt_primitives.h"
#include "age/ssh_key_file.h"
#include "age/ssh_stanzas.h"
#include "age/ssh_wire.h"

#include <gcrypt.h>

#include <optional>

namespace age {

namespace {

constexpr std::string_view kRsa = "ssh-rsa";
constexpr std::string_view kLabel = "RSA PRIVATE KEY";

// A reader of the few DER forms RSAPrivateKey uses: a SEQUENCE of INTEGERs.
class DerReader {
  public:
    explicit DerReader(std::string_view data) : rest_(data) {}

    // The contents of the next element of tag, or empty on any error.
    std::optional<std::string_view> element(uint8_t tag) {
        // A length below 80 hex is the byte itself. Otherwise its low seven bits count the length
        // bytes that follow: 30 82 04 A4 has two, giving 0x04A4 = 1188 bytes after a header of 4.
        // A count of 0 is the indefinite form, which DER does not allow, and at most 3 keeps the
        // length under 16 MiB.
        if (rest_.size() < 2 || uint8_t(rest_[0]) != tag) {
            return std::nullopt;
        }
        size_t length = uint8_t(rest_[1]);
        size_t header = 2;
        if (length & 0x80) {
            const size_t count = length & 0x7F;
            if (count == 0 || count > 3 || rest_.size() < 2 + count) {
                return std::nullopt;
            }
            length = 0;
            for (size_t i = 0; i < count; ++i) {
                length = length << 8 | uint8_t(rest_[2 + i]);
            }
            header += count;
        }
        // The subtraction cannot wrap, as the checks above made sure the whole header is there. On
        // an error rest_ has not moved.
        if (rest_.size() - header < length) {
            return std::nullopt;
        }
        std::string_view contents = rest_.substr(header, length);
        rest_.remove_prefix(header + length);
        return contents;
    }

    // A non-negative INTEGER's magnitude without leading zeros.
    std::optional<std::string_view> integer() {
        // A set top bit would make the number negative. Positive numbers with that bit carry a
        // zero byte in front, so 00 80 comes back as 80, and zero itself comes back as an empty
        // view.
        auto value = element(0x02);
        if (!value || value->empty() || (uint8_t((*value)[0]) & 0x80) != 0) {
            return std::nullopt;
        }
        while (!value->empty() && (*value)[0] == 0) {
            value->remove_prefix(1);
        }
        return value;
    }

    bool atEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

std::unique_ptr<Identity> fail(SshKeyProblem& problem, SshKeyError error,
                               std::string_view name = {}) {
    problem.error = error;
    problem.name = std::string(name);
    return nullptr;
}

// Reads nine integers from one SEQUENCE that must fill der exactly, then builds the public key's
// wire encoding from n and e, so that the key passes the same checks as one read from a public key
// line. The last three values are read only to hold the file to its form; the key is made from n,
// e, d, p and q.
std::unique_ptr<Identity> rsaPemIdentity(std::string_view der, SshKeyProblem& problem) {
    DerReader outer(der);
    auto sequence = outer.element(0x30);
    if (!sequence || !outer.atEnd()) {
        return fail(problem, SshKeyError::Truncated);
    }
    DerReader fields(*sequence);
    // version 0 (two primes), n, e, d, p, q, d mod (p-1), d mod (q-1), q^-1 mod p.
    std::optional<std::string_view> values[9];
    for (auto& value : values) {
        value = fields.integer();
        if (!value) {
            return fail(problem, SshKeyError::Truncated);
        }
    }
    // integer() strips zeros, so an empty value is version 0.
    if (!values[0]->empty() || !fields.atEnd()) {
        return fail(problem, SshKeyError::Truncated);
    }
    std::string wire;
    putString(wire, kRsa);
    // The wire has e before n, the reverse of the DER order.
    putMpint(wire, *values[2]);
    putMpint(wire, *values[1]);
    if (!usableSshIdentityKey(wire, problem)) {
        return nullptr;
    }
    RsaSecret key;
    key.n = std::string(*values[1]);
    key.e = std::string(*values[2]);
    key.d = SecretBytes(*values[3]);
    key.p = SecretBytes(*values[4]);
    key.q = SecretBytes(*values[5]);
    if (!key.consistent()) {
        return fail(problem, SshKeyError::Damaged);
    }
    return std::make_unique<SshRsaIdentity>(wire, std::move(key));
}

struct PemCipher {
    std::string_view name;
    int algo;
    size_t keySize;
    // Also the length the IV must have in the DEK-Info header.
    size_t blockSize;
};

const PemCipher kPemCiphers[] = {
    {"AES-128-CBC", GCRY_CIPHER_AES128, 16, 16}, {"AES-192-CBC", GCRY_CIPHER_AES192, 24, 16},
    {"AES-256-CBC", GCRY_CIPHER_AES256, 32, 16}, {"DES-EDE3-CBC", GCRY_CIPHER_3DES, 24, 8},
    {"DES-CBC", GCRY_CIPHER_DES, 8, 8},
};

struct SealedPem {
    const PemCipher* cipher = nullptr;
    std::string iv;
    std::string sealed;
};

// OpenSSL's EVP_BytesToKey with MD5 and one round: D_i = MD5(D_i-1 ||
// passphrase || the IV's first 8 bytes), as many as the key needs.
SecretBytes pemKey(std::string_view passphrase, std::string_view iv, size_t size) {
    SecretBytes key;
    SecretBytes block;
    // Each pass adds 16 bytes and the surplus is cut off: a 24-byte key takes two digests, 32
    // bytes, and keeps the first 24. On the first pass block is empty, so that digest covers just
    // the passphrase and the IV bytes.
    while (key.size() < size) {
        SecretBytes input(block.view());
        input.append(passphrase);
        input.append(iv.substr(0, 8));
        block.resize(16);
        gcry_md_hash_buffer(GCRY_MD_MD5, block.data(), input.data(), input.size());
        key.append(block.view());
    }
    key.resize(size);
    return key;
}

// Derives the key, decrypts, strips the padding and parses the DER. The format has no tag or check
// words, so padding and DER are the only signs of a wrong passphrase, and a failure at either is
// reported as one.
std::unique_ptr<Identity> openPem(const SealedPem& pem, std::string_view passphrase,
                                  SshKeyProblem& problem) {
    initCrypto();
    const PemCipher& cipher = *pem.cipher;
    const SecretBytes key = pemKey(passphrase, pem.iv, cipher.keySize);
    SecretBytes plain;
    plain.resize(pem.sealed.size());
    gcry_cipher_hd_t handle = nullptr;
    bool ok = gcry_cipher_open(&handle, cipher.algo, GCRY_CIPHER_MODE_CBC, 0) == 0;
    ok = ok && gcry_cipher_setkey(handle, key.bytes(), key.size()) == 0 &&
         gcry_cipher_setiv(handle, pem.iv.data(), pem.iv.size()) == 0 &&
         gcry_cipher_decrypt(handle, plain.data(), plain.size(), pem.sealed.data(),
                             pem.sealed.size()) == 0;
    gcry_cipher_close(handle);
    // PKCS #7 padding; a wrong passphrase breaks it but once in 256 times,
    // and then the DER.
    const size_t pad = plain.empty() ? 0 : uint8_t(plain.back());
    // With a block of 16, a last byte of 05 means that the last five bytes must all be 05, and a
    // full block of 16s is valid as well. Keeping pad within plain.size() also keeps the index in
    // the loop from wrapping.
    ok = ok && pad >= 1 && pad <= cipher.blockSize && pad <= plain.size();
    for (size_t i = 0; ok && i < pad; ++i) {
        ok = uint8_t(plain[plain.size() - 1 - i]) == pad;
    }
    if (!ok) {
        return fail(problem, SshKeyError::WrongPassphrase);
    }
    plain.resize(plain.size() - pad);
    auto identity = rsaPemIdentity(plain.view(), problem);
    // Replaces whatever error the parser set. Garbage that ends in 01 passes as padding, and the
    // DER or key error that follows would mislead the user.
    if (!identity) {
        problem.error = SshKeyError::WrongPassphrase;
    }
    return identity;
}

// Reads two digits to a byte, in either case: "A3" gives 10 * 16 + 3 = 163. An odd count is
// refused first, so each substr below has both digits. Empty input gives an empty string, which
// readHeaders then refuses by its length.
std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        out.push_back(char(value));
    }
    return out;
}

// The cipher and IV of "Proc-Type: 4,ENCRYPTED" and "DEK-Info: NAME,IV".
bool readHeaders(const std::vector<std::string_view>& headers, SealedPem& pem,
                 SshKeyProblem& problem) {
    constexpr std::string_view kDekInfo = "DEK-Info: ";
    bool encrypted = false;
    std::string_view dek;
    // The headers may come in either order, and others are ignored. Without a DEK-Info line dek
    // stays empty, so no comma is found and the file is Damaged.
    for (std::string_view header : headers) {
        if (header == "Proc-Type: 4,ENCRYPTED") {
            encrypted = true;
        } else if (header.substr(0, kDekInfo.size()) == kDekInfo) {
            dek = header.substr(kDekInfo.size());
        }
    }
    const size_t comma = dek.find(',');
    if (!encrypted || comma == std::string_view::npos) {
        problem.error = SshKeyError::Damaged;
        return false;
    }
    const std::string_view name = dek.substr(0, comma);
    for (const PemCipher& cipher : kPemCiphers) {
        if (cipher.name == name) {
            pem.cipher = &cipher;
        }
    }
    if (pem.cipher == nullptr) {
        problem.error = SshKeyError::UnknownCipher;
        problem.name = std::string(name);
        return false;
    }
    auto iv = fromHex(dek.substr(comma + 1));
    // "AES-128-CBC," must be followed by 32 hex digits for its 16 bytes, "DES-EDE3-CBC," by 16
    // digits for its 8.
    if (!iv || iv->size() != pem.cipher->blockSize) {
        problem.error = SshKeyError::Damaged;
        return false;
    }
    pem.iv = std::move(*iv);
    return true;
}

// The wire encoding of the ".pub" file's RSA key.
std::optional<std::string> publicWire(std::string_view line, SshKeyProblem& problem) {
    // For "ssh-rsa AAAA me", start is 7 and end is 12, so the 4 characters from 8 on are decoded.
    // With no comment and no line end, end is npos and substr stops at the end of the line. A line
    // without a space fails the npos test before anything is decoded.
    const size_t start = line.find(' ');
    const size_t end = line.find_first_of(" \t\r\n", start + 1);
    auto wire = line.substr(0, start) == kRsa && start != std::string_view::npos
                    ? base64Decode(line.substr(start + 1, end - start - 1), true)
                    : std::nullopt;
    if (!wire) {
        problem.error = SshKeyError::KeyMismatch;
        return std::nullopt;
    }
    WireReader reader(*wire);
    // Overwrites the more exact cause: whatever is wrong with the ".pub" text, the user is told
    // that it does not fit the private key.
    if (reader.string() != kRsa || !usableSshIdentityKey(*wire, problem)) {
        problem.error = SshKeyError::KeyMismatch;
        return std::nullopt;
    }
    return wire;
}

} // namespace

// A file without headers is in the clear and is parsed at once. One with headers is checked as far
// as possible without the passphrase, meaning cipher, IV, length and public key, and then wrapped
// as a sealed identity, so these errors show before anyone is asked for a passphrase.
std::unique_ptr<Identity> pemIdentity(std::string_view text, std::string_view publicLine,
                                      std::shared_ptr<SshPassphrase> passphrase,
                                      SshKeyProblem& problem) {
    Armored armored = unarmor(text, kLabel, problem);
    if (!armored.data) {
        return nullptr;
    }
    if (armored.headers.empty()) {
        auto identity = rsaPemIdentity(*armored.data, problem);
        wipeString(*armored.data);
        return identity;
    }
    SealedPem pem;
    pem.sealed = std::move(*armored.data);
    if (!readHeaders(armored.headers, pem, problem)) {
        return nullptr;
    }
    // Comes after readHeaders, which has set pem.cipher. CBC works on whole blocks, so any
    // remainder means that part of the body is lost.
    if (pem.sealed.size() % pem.cipher->blockSize != 0) {
        return fail(problem, SshKeyError::Truncated);
    }
    if (publicLine.empty()) {
        return fail(problem, SshKeyError::NoPublicKey);
    }
    auto wire = publicWire(publicLine, problem);
    if (!wire) {
        return nullptr;
    }
    // The closure owns the ciphertext and IV, as armored is gone by the time a stanza calls for
    // the key. openPem does not see wire; SealedIdentity compares the opened key with it.
    auto open = [pem = std::move(pem)](std::string_view pass, SshKeyProblem& why) {
        return openPem(pem, pass, why);
    };
    return sealedSshIdentity(std::move(*wire), std::move(open), std::move(passphrase));
}

} // namespace age
