/*
 * Picks the key type from the text's prefix, lets that type's parser do the checking, and returns
 * the result as an owned base pointer. The lower-cased prefix serves only for the choice; the
 * parsers get the text as it was given.
 */
#include "age/key_parser.h"

#include "age/pq_keys.h"
#include "age/tag_keys.h"

namespace age {

namespace {

// The human-readable part of a Bech32 text, in lower case: what tells the
// key types apart ("age1pq1..." has "age1pq").
std::string hrpOf(std::string_view text) {
    // Bech32 data never contains a "1", so the last one is the separator even if the prefix has
    // its own. Without any, the prefix is empty and the X25519 parser gets to report the error.
    const size_t separator = text.rfind('1');
    std::string hrp(text.substr(0, separator == std::string_view::npos ? 0 : separator));
    for (char& c : hrp) {
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return hrp;
}

// Moves a parsed key to the heap. The result is deleted through Base, so Base needs a virtual
// destructor.
template <typename Base, typename Key> std::unique_ptr<Base> owned(std::optional<Key> key) {
    if (!key) {
        return nullptr;
    }
    return std::make_unique<Key>(std::move(*key));
}

} // namespace

std::unique_ptr<Recipient> parseRecipient(std::string_view text, KeyError* error,
                                          SshKeyProblem* ssh) {
    if (looksLikeSshKey(text)) {
        SshKeyProblem problem;
        auto recipient = parseSshRecipient(text, problem);
        if (!recipient) {
            if (error != nullptr) {
                *error = KeyError::BadSshKey;
            }
            if (ssh != nullptr) {
                *ssh = problem;
            }
        }
        return recipient;
    }
    const std::string hrp = hrpOf(text);
    // Prefixes are compared whole, so "age1tag" does not catch an "age1tagpq" key and the order of
    // these tests is free.
    if (hrp == "age1pq") {
        return owned<Recipient>(PqRecipient::parse(text, error));
    }
    if (hrp == "age1tag") {
        return owned<Recipient>(TagRecipient::parse(text, error));
    }
    if (hrp == "age1tagpq") {
        return owned<Recipient>(TagPqRecipient::parse(text, error));
    }
    // Anything else is told as a malformed X25519 key, the common kind.
    return owned<Recipient>(X25519Recipient::parse(text, error));
}

std::unique_ptr<Identity> parseIdentity(std::string_view text, KeyError* error) {
    if (hrpOf(text) == "age-secret-key-pq-") {
        return owned<Identity>(PqIdentity::parse(text, error));
    }
    return owned<Identity>(X25519Identity::parse(text, error));
}

} // namespace age
