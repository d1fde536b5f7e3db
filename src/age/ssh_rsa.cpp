/*
 * Wraps an age file key for an ssh-rsa public key with RSA-OAEP and unwraps it with the private
 * key. On the sending side wrap() and usable() both go through seal(), which turns the stored
 * magnitudes into libgcrypt numbers, encrypts, and returns a body as long as the modulus, or an
 * empty string on failure. A key has to pass usable() before wrap() is called, since wrap() aborts
 * on an empty body. On the receiving side unwrap() sorts stanzas by type, tag and length before it
 * builds the private key, and RsaSecret::consistent() lets a caller check the factors first.
 */
#include "age/gcrypt_primitives.h"
#include "age/ssh_stanzas.h"

#include <gcrypt.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace age {

namespace {

constexpr std::string_view kType = "ssh-rsa";
constexpr std::string_view kLabel = "age-encryption.org/v1/ssh-rsa";

gcry_mpi_t mpiOf(std::string_view bigEndian, bool secret) {
    gcry_mpi_t value = nullptr;
    gcry_mpi_scan(&value, GCRYMPI_FMT_USG, bigEndian.data(), bigEndian.size(), nullptr);
    if (secret) {
        // Moves the number into libgcrypt's secure memory: d, p and q take this path, while n, e
        // and ciphertexts stay in ordinary memory.
        gcry_mpi_set_flag(value, GCRYMPI_FLAG_SECURE);
    }
    return value;
}

// The big-endian bytes of the one value named token in sexp, left-padded to
// size (RSA's ciphertexts are as long as the modulus).
std::string valueOf(gcry_sexp_t sexp, const char* token, size_t size) {
    std::string out;
    gcry_sexp_t found = gcry_sexp_find_token(sexp, token, 0);
    if (found == nullptr) {
        return out;
    }
    // Element 0 of the found list is the token itself, so the number sits at index 1.
    gcry_mpi_t value = gcry_sexp_nth_mpi(found, 1, GCRYMPI_FMT_USG);
    gcry_sexp_release(found);
    if (value == nullptr) {
        return out;
    }
    out.resize(size);
    size_t written = 0;
    // The first print only measures; the second writes at the end of the zero-filled string. A
    // value of 254 bytes under a 256-byte modulus lands at offset 2, behind two zero bytes.
    // Without that padding unwrap() would refuse the body for its length.
    if (gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &written, value) != 0 || written > size ||
        gcry_mpi_print(GCRYMPI_FMT_USG, reinterpret_cast<uint8_t*>(out.data()) + size - written,
                       written, nullptr, value) != 0) {
        out.clear();
    }
    gcry_mpi_release(value);
    return out;
}

} // namespace

// tag_ is computed from wire_, not from the moved-from parameter, which relies on wire_ being
// declared before tag_.
SshRsaRecipient::SshRsaRecipient(std::string wire, std::string n, std::string e)
    : wire_(std::move(wire)), tag_(sshTag(wire_)), n_(std::move(n)), e_(std::move(e)) {}

std::string SshRsaRecipient::seal(const uint8_t fileKey[kFileKeySize]) const {
    initCrypto();
    gcry_mpi_t n = mpiOf(n_, false);
    gcry_mpi_t e = mpiOf(e_, false);
    gcry_sexp_t key = nullptr;
    gcry_sexp_t data = nullptr;
    gcry_sexp_t result = nullptr;
    gcry_sexp_build(&key, nullptr, "(public-key (rsa (n %m) (e %m)))", n, e);
    // %b takes an int length and then a pointer, so the label goes in without a terminating zero.
    // unwrap() has to name the same label and hash, or the OAEP check fails.
    gcry_sexp_build(&data, nullptr, "(data (flags oaep) (hash-algo sha256) (label %b) (value %b))",
                    int(kLabel.size()), kLabel.data(), int(kFileKeySize), fileKey);
    std::string body;
    if (key != nullptr && data != nullptr && gcry_pk_encrypt(&result, data, key) == 0) {
        body = valueOf(result, "a", n_.size());
    }
    gcry_sexp_release(result);
    gcry_sexp_release(data);
    gcry_sexp_release(key);
    gcry_mpi_release(n);
    gcry_mpi_release(e);
    return body;
}

bool SshRsaRecipient::usable() const {
    // Only whether sealing succeeds counts here, not which bytes were sealed.
    const uint8_t probe[kFileKeySize] = {};
    return !seal(probe).empty();
}

size_t SshRsaRecipient::wrappedSize() const {
    // seal() pads to n_.size(), so a filler body of that length measures the same as a real one:
    // 256 bytes for a 2048-bit n.
    return formattedSize({{std::string(kType), tag_}, std::string(n_.size(), '\0')});
}

Stanza SshRsaRecipient::wrap(const uint8_t fileKey[kFileKeySize]) const {
    Stanza stanza;
    stanza.args = {std::string(kType), tag_};
    stanza.body = seal(fileKey);
    // The parser let through only keys that usable() passed.
    if (stanza.body.empty()) {
        std::abort();
    }
    return stanza;
}

bool RsaSecret::consistent() const {
    initCrypto();
    gcry_mpi_t mn = mpiOf(n, false);
    gcry_mpi_t mp = mpiOf(p.view(), true);
    gcry_mpi_t mq = mpiOf(q.view(), true);
    gcry_mpi_t product = gcry_mpi_snew(0);
    gcry_mpi_mul(product, mp, mq);
    // Both factors must exceed 1, because p = 1 with q = n would also give the right product. For
    // d this looks only at whether it is present.
    const bool ok = gcry_mpi_cmp_ui(mp, 1) > 0 && gcry_mpi_cmp_ui(mq, 1) > 0 &&
                    gcry_mpi_cmp(product, mn) == 0 && !d.empty();
    for (gcry_mpi_t v : {mn, mp, mq, product}) {
        gcry_mpi_release(v);
    }
    return ok;
}

SshRsaIdentity::SshRsaIdentity(std::string wire, RsaSecret key)
    : wire_(std::move(wire)), tag_(sshTag(wire_)), key_(std::move(key)) {}

StanzaTry SshRsaIdentity::unwrap(const Stanza& stanza, uint8_t fileKey[kFileKeySize]) const {
    if (stanza.args.empty() || stanza.args[0] != kType) {
        return StanzaTry::NotMine;
    }
    if (stanza.args.size() != 2) {
        return StanzaTry::Damaged;
    }
    if (stanza.args[1] != tag_) {
        return StanzaTry::NotMine;
    }
    // The tag has matched, so from here on each failure is Damaged, no longer NotMine.
    if (stanza.body.size() != key_.n.size()) {
        return StanzaTry::Damaged;
    }
    initCrypto();
    gcry_mpi_t n = mpiOf(key_.n, false);
    gcry_mpi_t e = mpiOf(key_.e, false);
    gcry_mpi_t d = mpiOf(key_.d.view(), true);
    gcry_mpi_t p = mpiOf(key_.p.view(), true);
    gcry_mpi_t q = mpiOf(key_.q.view(), true);
    // libgcrypt wants p < q and u = p^-1 mod q.
    if (gcry_mpi_cmp(p, q) > 0) {
        gcry_mpi_swap(p, q);
    }
    gcry_mpi_t u = gcry_mpi_snew(0);
    gcry_mpi_invm(u, p, q);
    gcry_mpi_t c = mpiOf(stanza.body, false);
    gcry_sexp_t key = nullptr;
    gcry_sexp_t data = nullptr;
    gcry_sexp_t result = nullptr;
    gcry_sexp_build(&key, nullptr, "(private-key (rsa (n %m) (e %m) (d %m) (p %m) (q %m) (u %m)))",
                    n, e, d, p, q, u);
    gcry_sexp_build(&data, nullptr,
                    "(enc-val (flags oaep) (hash-algo sha256) (label %b) (rsa (a %m)))",
                    int(kLabel.size()), kLabel.data(), c);
    StanzaTry outcome = StanzaTry::Damaged;
    if (key != nullptr && data != nullptr && gcry_pk_decrypt(&result, data, key) == 0) {
        gcry_sexp_t value = gcry_sexp_find_token(result, "value", 0);
        size_t size = 0;
        const char* bytes = value ? gcry_sexp_nth_data(value, 1, &size) : nullptr;
        // bytes points into value, so the copy is made before value is released. fileKey is
        // written only when the plaintext has exactly a file key's length.
        if (bytes != nullptr && size == kFileKeySize) {
            memcpy(fileKey, bytes, kFileKeySize);
            outcome = StanzaTry::Opened;
        }
        gcry_sexp_release(value);
    }
    gcry_sexp_release(result);
    gcry_sexp_release(data);
    gcry_sexp_release(key);
    for (gcry_mpi_t v : {n, e, d, p, q, u, c}) {
        gcry_mpi_release(v);
    }
    return outcome;
}

} // namespace age
