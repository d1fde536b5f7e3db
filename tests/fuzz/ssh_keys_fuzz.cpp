// ssh keys on any bytes: as a public key line, and as a private key file
// whose identity, when it parses, is tried on a stanza with its own tag, so
// that a protected key is also opened (with a fixed passphrase) and its
// private section read.
#include "age/ssh_keys.h"
#include "age/ssh_stanzas.h"
#include "support/fixed_ssh_passphrase.h"

#include <cstdint>
#include <string>

namespace {

// A stanza for the identity's own key, from its recipient text.
age::Stanza stanzaFor(const age::Identity& identity) {
    age::SshKeyProblem problem;
    auto recipient = age::parseSshRecipient(identity.recipientText(), problem);
    const uint8_t fileKey[age::kFileKeySize] = {1};
    return recipient ? recipient->wrap(fileKey) : age::Stanza{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    age::SshKeyProblem problem;
    age::parseSshRecipient(text, problem);
    auto identity = age::parseSshIdentity(text, std::make_shared<FixedSshPassphrase>(), problem);
    if (identity) {
        const age::Stanza stanza = stanzaFor(*identity);
        uint8_t fileKey[age::kFileKeySize];
        if (!stanza.args.empty()) {
            identity->unwrap(stanza, fileKey);
        }
    }
    return 0;
}
