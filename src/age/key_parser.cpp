#include "age/key_parser.h"

namespace age {

namespace {

template <typename Key, typename Base> std::unique_ptr<Base> owned(std::optional<Key> key) {
    return key ? std::make_unique<Key>(std::move(*key)) : nullptr;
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
    // Anything else is told as a malformed X25519 key, the common kind.
    return owned<X25519Recipient, Recipient>(X25519Recipient::parse(text, error));
}

std::unique_ptr<Identity> parseIdentity(std::string_view text, KeyError* error) {
    return owned<X25519Identity, Identity>(X25519Identity::parse(text, error));
}

} // namespace age
