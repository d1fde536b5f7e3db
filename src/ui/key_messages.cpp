#include "ui/key_messages.h"

#include "age/key_parser.h"
#include "czech/cause_texts.h"
#include "czech/cli_texts.h"
#include "czech/key_texts.h"
#include "files/secret_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ui {

namespace {

// The message and why, as zuno-cli words them, then on a line of its own
// what it is about: a box wraps the first line where it must, and would
// break a name or a key that shared a line with words.
vcl::String told(std::string_view message, const std::string& subject, std::string_view reason) {
    std::string text(message);
    if (!reason.empty()) {
        text.append(" (").append(reason).append(")");
    }
    return text.append("\n").append(subject);
}

// The letters a line of a box holds unbroken: Wine's boxes are narrow.
constexpr size_t kLineRoom = 38;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuation(char byte) {
    return (uint8_t(byte) & 0xC0) == 0x80;
}

size_t letters(std::string_view text) {
    return size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

// A pasted key as long as a post-quantum one (some 1,950 letters) is named
// by its ends.
std::string shortKey(const std::string& key) {
    constexpr size_t kHead = 20;
    constexpr size_t kTail = 8;
    if (letters(key) <= kLineRoom) {
        return key;
    }
    size_t head = kHead;
    while (head > 0 && isContinuation(key[head])) {
        --head;
    }
    size_t tail = key.size() - kTail;
    while (tail < key.size() && isContinuation(key[tail])) {
        ++tail;
    }
    return key.substr(0, head).append(kEllipsis).append(key.substr(tail));
}

// A long file name keeps its start to the first separator (the drive, or
// the first folder) and as many of its last parts as the line holds, as
// in C:\…\Klice\klic.txt.
std::string shortPath(const std::string& name) {
    constexpr const char* kSeparators = "/\\";
    const size_t root = name.find_first_of(kSeparators, name.find_first_not_of(kSeparators));
    size_t tail = name.find_last_of(kSeparators);
    if (letters(name) <= kLineRoom || root == std::string::npos || tail <= root) {
        return name;
    }
    const size_t headLetters = letters(name.substr(0, root + 1)) + 1;
    for (size_t before; (before = name.find_last_of(kSeparators, tail - 1)) > root &&
                        headLetters + letters(name.substr(before)) <= kLineRoom;) {
        tail = before;
    }
    return name.substr(0, root + 1).append(kEllipsis).append(name.substr(tail));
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
    SecretBytes text;
    if (readWholeFile(ByteString(fileName.begin(), fileName.end()), text)) {
        check.message = told(msg::kCannotOpen, shortPath(fileName), {});
        return check;
    }
    age::RecipientsFile file = age::parseRecipientsFile(text.view());
    if (file.error.reason != age::KeyError::None) {
        check.message = keyFileMessage(shortPath(fileName), file.error, false);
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
    const std::string name = shortPath(fileName);
    switch (problem.kind) {
    case IdentityFileProblem::CannotRead:
        return told(msg::kCannotOpen, name, czech::causeOf({FileFailure::Input, problem.cause}));
    case IdentityFileProblem::BadKey:
    case IdentityFileProblem::BadSshKey:
        return keyFileMessage(name, problem.key, true);
    case IdentityFileProblem::PublicSshKey:
        return told(msg::kBadIdentity, name, msg::kPublicSshKeyGiven);
    case IdentityFileProblem::WrongPassphrase:
        return told(czech::kWrongPassword.utf8(), name, {});
    case IdentityFileProblem::Damaged:
        return told(czech::kDamaged.utf8(), name, {});
    case IdentityFileProblem::None:
    case IdentityFileProblem::Sealed: // no problem where it is met
        break;
    }
    return {};
}

vcl::String cannotCreateMessage(const vcl::String& fileName) {
    return told(czech::kCannotCreate.utf8(), shortPath(fileName), {});
}

} // namespace ui
