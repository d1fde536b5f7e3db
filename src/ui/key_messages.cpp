#include "ui/key_messages.h"

#include "age/key_parser.h"
#include "czech/cause_texts.h"
#include "czech/cli_texts.h"
#include "czech/key_texts.h"
#include "files/os_file.h"

#include <cstdint>
#include <string>

namespace ui {

namespace {

// The message, then what it is about and why, each on a line of its own:
// a box wraps only where a line breaks, and a name or a key has no room
// to share its line.
vcl::String told(std::string_view message, const std::string& subject, std::string_view reason) {
    std::string text(message);
    text.append("\n").append(subject);
    if (!reason.empty()) {
        text.append("\n(").append(reason).append(")");
    }
    return text;
}

// A pasted key as long as a post-quantum one (some 1,950 letters) is named
// by its ends; no line of a box holds the whole of it.
std::string shortKey(const std::string& key) {
    constexpr size_t kHead = 32;
    constexpr size_t kTail = 12;
    if (key.size() <= kHead + kTail + 4) {
        return key;
    }
    const auto isContinuation = [&key](size_t at) { return (uint8_t(key[at]) & 0xC0) == 0x80; };
    size_t head = kHead;
    while (head > 0 && isContinuation(head)) {
        --head;
    }
    size_t tail = key.size() - kTail;
    while (tail < key.size() && isContinuation(tail)) {
        ++tail;
    }
    return key.substr(0, head) + "\xE2\x80\xA6" + key.substr(tail); // an ellipsis
}

std::string reasonOf(const age::KeyFileError& error, bool identity) {
    return error.reason == age::KeyError::BadSshKey
               ? czech::sshReasonOf(error.ssh)
               : std::string(czech::keyReasonOf(error.reason, identity));
}

vcl::String keyFileMessage(const std::string& name, const age::KeyFileError& error, bool identity) {
    if (error.reason == age::KeyError::NoKey) {
        return told(msg::kNoKeyInFile, name, {});
    }
    return told(identity ? msg::kBadIdentity : msg::kBadRecipient,
                name + ":" + std::to_string(error.line), reasonOf(error, identity));
}

// The whole of a small file; empty when it cannot be read.
std::optional<std::string> readAll(const vcl::String& fileName) {
    InputFile file;
    if (!file.open(ByteString(fileName.begin(), fileName.end()))) {
        return std::nullopt;
    }
    std::string text;
    uint8_t buffer[4096];
    for (ptrdiff_t got; (got = file.readSome(buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            return std::nullopt;
        }
        text.append(reinterpret_cast<const char*>(buffer), size_t(got));
    }
    return text;
}

} // namespace

RecipientCheck checkRecipient(const vcl::String& text) {
    age::KeyError error = age::KeyError::None;
    age::SshKeyProblem ssh;
    RecipientCheck check;
    check.recipient = age::parseRecipient(text, &error, &ssh);
    if (!check.recipient) {
        check.message = told(msg::kBadRecipient, shortKey(text), reasonOf({0, error, ssh}, false));
    }
    return check;
}

RecipientsFileCheck checkRecipientsFile(const vcl::String& fileName) {
    RecipientsFileCheck check;
    const std::optional<std::string> text = readAll(fileName);
    if (!text) {
        check.message = told(msg::kCannotOpen, fileName, {});
        return check;
    }
    age::RecipientsFile file = age::parseRecipientsFile(*text);
    if (file.error.reason != age::KeyError::None) {
        check.message = keyFileMessage(fileName, file.error, false);
        return check;
    }
    check.recipients = std::move(file.recipients);
    return check;
}

std::optional<vcl::String> mixedKindsProblem(const age::Recipients& recipients) {
    const auto mixed = age::mixedKinds(recipients);
    if (!mixed) {
        return std::nullopt;
    }
    return czech::mixedKindsMessage(mixed->postQuantum, mixed->classic);
}

vcl::String identityFileMessage(const vcl::String& fileName, const IdentityFileProblem& problem) {
    switch (problem.kind) {
    case IdentityFileProblem::CannotRead:
        return told(msg::kCannotOpen, fileName,
                    czech::causeOf({FileFailure::Input, problem.cause}));
    case IdentityFileProblem::BadKey:
        return keyFileMessage(fileName, problem.key, true);
    case IdentityFileProblem::PublicSshKey:
        return told(msg::kBadIdentity, fileName, msg::kPublicSshKeyGiven);
    case IdentityFileProblem::WrongPassphrase:
        return told(czech::kWrongPassword.utf8(), fileName, {});
    case IdentityFileProblem::Damaged:
        return told(czech::kDamaged.utf8(), fileName, {});
    case IdentityFileProblem::None:
    case IdentityFileProblem::Sealed: // no problem where it is met
        break;
    }
    return {};
}

} // namespace ui
