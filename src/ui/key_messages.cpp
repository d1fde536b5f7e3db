#include "ui/key_messages.h"

#include "age/key_parser.h"
#include "czech/cause_texts.h"
#include "czech/cli_texts.h"
#include "czech/key_texts.h"
#include "files/secret_file.h"

#include <string>

namespace ui {

namespace {

// The message, then on its own line what it is about and why.
vcl::String told(std::string_view message, const std::string& subject, std::string_view reason) {
    std::string text(message);
    text.append("\n").append(subject);
    if (!reason.empty()) {
        text.append(" (").append(reason).append(")");
    }
    return text;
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
        check.message = told(msg::kBadRecipient, text, reasonOf({0, error, ssh}, false));
    }
    return check;
}

RecipientsFileCheck checkRecipientsFile(const vcl::String& fileName) {
    RecipientsFileCheck check;
    SecretBytes text;
    if (readWholeFile(ByteString(fileName.begin(), fileName.end()), text)) {
        check.message = told(msg::kCannotOpen, fileName, {});
        return check;
    }
    age::RecipientsFile file = age::parseRecipientsFile(text.view());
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
    case IdentityFileProblem::BadSshKey:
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
