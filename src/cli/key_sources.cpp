/*
 * Turns the keys and key files named on the command line into age recipients and identities, and
 * tells the first failure with its exit status. readKeys leads: recipients given as text, then
 * recipient files, then checks on the whole recipient list, and last the identity files through
 * one IdentityReader. The reader passes itself to readIdentityFile as the source of passphrases,
 * which are then asked for through sealedFile and sshKey. A failure travels upward as false with
 * exitCode already set, so callers simply return.
 */
#include "cli/key_sources.h"

#include "age/key_files.h"
#include "age/key_parser.h"
#include "cli/exit_codes.h"
#include "cli/outcome.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/ssh_key_sources.h"
#include "cli/terminal.h"
#include "czech/cause_texts.h"
#include "czech/key_texts.h"
#include "files/secret_file.h"

#include <algorithm>
#include <iterator>

namespace {

// A file for both kinds would open for whoever breaks the classic key.
bool kindsFit(const age::Recipients& recipients, int& exitCode) {
    const auto mixed = age::mixedKinds(recipients);
    if (!mixed) {
        return true;
    }
    reportError({}, czech::mixedKindsMessage(mixed->postQuantum, mixed->classic));
    exitCode = exitUsage;
    return false;
}

bool refused(const std::string& name, const age::KeyFileError& error, bool identity,
             int& exitCode) {
    if (error.reason == age::KeyError::NoKey) {
        reportError(name, msg::kNoKeyInFile);
    } else {
        const std::string reason = error.reason == age::KeyError::BadSshKey
                                       ? czech::sshReasonOf(error.ssh)
                                       : std::string(czech::keyReasonOf(error.reason, identity));
        reportError(name + ":" + std::to_string(error.line),
                    identity ? msg::kBadIdentity : msg::kBadRecipient, reason);
    }
    exitCode = exitUsage;
    return false;
}

// The ssh private key file name, whose key says problem: a missing public
// key file is named as the terminal shows names.
void refusedSshKey(const std::string& name, age::SshKeyProblem problem) {
    if (problem.error == age::SshKeyError::NoPublicKey) {
        problem.name = displayName(problem.name);
    }
    reportError(name, msg::kBadIdentity, czech::sshReasonOf(problem));
}

bool unreadable(const std::string& name, const FileCause& cause, int& exitCode) {
    reportError(name, msg::kCannotOpen, czech::causeOf({FileFailure::Input, cause}));
    exitCode = exitCannotOpen;
    return false;
}

// The whole file, or nothing (told) when it cannot be read.
bool readWhole(const std::string& name, SecretBytes& text, int& exitCode) {
    const FileCause cause = readWholeFile(name, text, name == "-");
    // unreadable reports, sets exitCode and gives false, so the result is true only when there was
    // no cause.
    return !cause || unreadable(name, cause, exitCode);
}

} // namespace

bool addRecipient(const std::string& text, age::Recipients& out, int& exitCode) {
    age::KeyError error = age::KeyError::None;
    age::SshKeyProblem ssh;
    auto recipient = age::parseRecipient(text, &error, &ssh);
    if (!recipient) {
        // The key's own text is the subject here, as there is no file or line to name.
        reportError(text, msg::kBadRecipient,
                    error == age::KeyError::BadSshKey
                        ? czech::sshReasonOf(ssh)
                        : std::string(czech::keyReasonOf(error, false)));
        exitCode = exitUsage;
        return false;
    }
    out.push_back(std::move(recipient));
    return true;
}

bool addRecipientsFile(const std::string& name, age::Recipients& out, int& exitCode) {
    SecretBytes text;
    if (!readWhole(name, text, exitCode)) {
        return false;
    }
    age::RecipientsFile file = age::parseRecipientsFile(text.view());
    // The whole file is parsed before out is touched, so a bad line leaves out without any of this
    // file's recipients.
    if (file.error.reason != age::KeyError::None) {
        return refused(name, file.error, false, exitCode);
    }
    std::move(file.recipients.begin(), file.recipients.end(), std::back_inserter(out));
    return true;
}

IdentityReader::~IdentityReader() = default;

const SecretBytes* IdentityReader::sealedFile(const ByteString& name) {
    if (!passphrase_) {
        SecretResult secret =
            obtainSecret(passwordFile_, PasswordUse::Decrypt,
                         std::string(msg::kKeyFilePrompt) + displayName(name) + ": ");
        if (!secret.secret) {
            // Kept for add, which learns only that the file stayed sealed and takes the exit
            // status from here.
            noPassphrase_ = secret.exitCode;
            return nullptr;
        }
        passphrase_ = std::move(secret.secret->agePassphrase);
    }
    // Points into the reader's own member, so it must not be used after the reader is gone.
    return &*passphrase_;
}

std::shared_ptr<age::SshPassphrase> IdentityReader::sshKey(const ByteString& name) {
    return terminalPassphrase(name, passwordFile_);
}

bool IdentityReader::add(const std::string& name, age::Identities& out, int& exitCode) {
    const IdentityFileProblem problem = readIdentityFile({name, name == "-"}, *this, out);
    switch (problem.kind) {
    case IdentityFileProblem::None:
        return true;
    case IdentityFileProblem::CannotRead:
        return unreadable(name, problem.cause, exitCode);
    case IdentityFileProblem::BadKey:
        return refused(name, problem.key, true, exitCode);
    case IdentityFileProblem::PublicSshKey:
        reportError(name, msg::kBadIdentity, msg::kPublicSshKeyGiven);
        exitCode = exitUsage;
        break;
    case IdentityFileProblem::BadSshKey:
        refusedSshKey(name, problem.key.ssh);
        exitCode = exitUsage;
        break;
    case IdentityFileProblem::WrongPassphrase:
    case IdentityFileProblem::Damaged: {
        const Outcome outcome = outcomeOf(problem.sealed);
        reportError(name, outcome.message);
        exitCode = outcome.exitCode;
        break;
    }
    case IdentityFileProblem::Sealed: // told as its passphrase was asked for
        exitCode = noPassphrase_;
        break;
    }
    return false;
}

// Counts both lists together, so -R - with -i - gives 2. parseArguments adds this to its other
// uses of standard input, which can be read only once.
size_t KeyArguments::standardInputs() const {
    return size_t(std::count(recipientFiles.begin(), recipientFiles.end(), "-") +
                  std::count(identityFiles.begin(), identityFiles.end(), "-"));
}

bool readKeys(const KeyArguments& args, const std::string& passwordFile,
              age::Recipients& recipients, age::Identities& identities, int& exitCode) {
    for (const std::string& text : args.recipients) {
        if (!addRecipient(text, recipients, exitCode)) {
            return false;
        }
    }
    for (const std::string& name : args.recipientFiles) {
        if (!addRecipientsFile(name, recipients, exitCode)) {
            return false;
        }
    }
    // Checked once all recipients are gathered, since one kind may come from -r and the other from
    // -R, and before the identity files, which may ask for a passphrase.
    if (!kindsFit(recipients, exitCode)) {
        return false;
    }
    // The writer would refuse them too, but only once the input is open.
    if (age::headerSizeFor(recipients) > age::kMaxHeaderSize) {
        const Outcome refused = outcomeOf(age::AgeHeaderTooLarge);
        reportError({}, refused.message);
        exitCode = refused.exitCode;
        return false;
    }
    // One reader for the whole loop, so a passphrase obtained for one sealed file serves the later
    // ones.
    IdentityReader reader(passwordFile);
    for (const std::string& name : args.identityFiles) {
        if (!reader.add(name, identities, exitCode)) {
            return false;
        }
    }
    return true;
}
