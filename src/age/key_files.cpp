/*
 * Reads key files line by line and writes the text of a new identity file. eachKeyLine does the
 * splitting, skipping and counting; the two parse functions pass it a callback that parses one
 * line and stores the key. The first bad line ends the reading, and the keys collected before it
 * are dropped, so a caller gets the whole file's keys or none.
 */
#include "age/key_files.h"

#include "age/key_parser.h"

namespace age {

namespace {

// Calls take(line, number) for each line that should hold a key; stops
// at the first error, which it returns.
template <typename Take>
KeyFileError eachKeyLine(std::string_view text, Take take, SshKeyProblem* ssh = nullptr) {
    size_t number = 0;
    size_t keys = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        if (const KeyError error = take(line); error != KeyError::None) {
            // ssh is read only after take has run, as the callback writes the problem into that
            // same object.
            return {number, error, ssh ? *ssh : SshKeyProblem{}};
        }
        ++keys;
    }
    return keys == 0 ? KeyFileError{0, KeyError::NoKey, {}} : KeyFileError{};
}

} // namespace

RecipientsFile parseRecipientsFile(std::string_view text) {
    RecipientsFile file;
    SshKeyProblem ssh;
    file.error = eachKeyLine(
        text,
        [&](std::string_view line) {
            KeyError error = KeyError::None;
            if (auto recipient = parseRecipient(line, &error, &ssh)) {
                file.recipients.push_back(std::move(recipient));
            }
            // Success is judged by error alone, so parseRecipient has to set it whenever it
            // returns no recipient.
            return error;
        },
        &ssh);
    if (file.error.reason != KeyError::None) {
        file.recipients.clear();
    }
    return file;
}

IdentityFile parseIdentityFile(std::string_view text) {
    IdentityFile file;
    file.error = eachKeyLine(text, [&](std::string_view line) {
        KeyError error = KeyError::None;
        if (auto identity = parseIdentity(line, &error)) {
            file.identities.push_back(std::move(identity));
        }
        return error;
    });
    if (file.error.reason != KeyError::None) {
        file.identities.clear();
    }
    return file;
}

std::string identityFileText(const X25519Identity& identity, std::string_view created) {
    // The first two lines start with "#", so parseIdentityFile skips them and finds one key.
    // created must not contain a line end.
    return "# created: " + std::string(created) + "\n# public key: " + identity.recipient().text() +
           "\n" + identity.text() + "\n";
}

} // namespace age
