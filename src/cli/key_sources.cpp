#include "cli/key_sources.h"

#include "age/age_file.h"
#include "age/key_files.h"
#include "age/key_parser.h"
#include "cli/exit_codes.h"
#include "cli/outcome.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/ssh_key_sources.h"
#include "cli/terminal.h"
#include "crypto/secret_bytes.h"
#include "czech/cause_texts.h"
#include "czech/key_texts.h"
#include "files/os_file.h"

#include <algorithm>
#include <cstring>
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

// A key file's text is secret: it grows in memory that is wiped.
class SecretSink : public ByteSink {
  public:
    bool writeAll(const uint8_t* data, size_t size) override {
        bytes.append(std::string_view(reinterpret_cast<const char*>(data), size));
        return true;
    }
    SecretBytes bytes;
};

class SecretSource : public ByteSource {
  public:
    explicit SecretSource(const SecretBytes& bytes) : bytes_(bytes) {}
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        const size_t take = std::min(size, bytes_.size() - at_);
        memcpy(buffer, bytes_.data() + at_, take);
        at_ += take;
        return ptrdiff_t(take);
    }

  private:
    const SecretBytes& bytes_;
    size_t at_ = 0;
};

// The whole file, or nothing (told) when it cannot be read.
bool readWhole(const std::string& name, SecretSink& text, int& exitCode) {
    InputFile file;
    const bool opened = name == "-" ? file.openStandardInput() : file.open(name);
    uint8_t buffer[4096];
    ptrdiff_t got = opened ? 1 : -1;
    while (got > 0) {
        got = file.readSome(buffer, sizeof buffer);
        if (got > 0) {
            text.writeAll(buffer, size_t(got));
        }
    }
    wipeBytes(buffer, sizeof buffer);
    if (got < 0) {
        reportError(name, msg::kCannotOpen, czech::causeOf({FileFailure::Input, file.error()}));
        exitCode = exitCannotOpen;
        return false;
    }
    return true;
}

} // namespace

bool addRecipient(const std::string& text, age::Recipients& out, int& exitCode) {
    age::KeyError error = age::KeyError::None;
    age::SshKeyProblem ssh;
    auto recipient = age::parseRecipient(text, &error, &ssh);
    if (!recipient) {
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
    SecretSink text;
    if (!readWhole(name, text, exitCode)) {
        return false;
    }
    age::RecipientsFile file = age::parseRecipientsFile(text.bytes.view());
    if (file.error.reason != age::KeyError::None) {
        return refused(name, file.error, false, exitCode);
    }
    std::move(file.recipients.begin(), file.recipients.end(), std::back_inserter(out));
    return true;
}

IdentityReader::~IdentityReader() = default;

const SecretBytes* IdentityReader::passphrase(const std::string& name, int& exitCode) {
    if (!passphrase_) {
        SecretResult secret =
            obtainSecret(passwordFile_, PasswordUse::Decrypt,
                         std::string(msg::kKeyFilePrompt) + displayName(name) + ": ");
        if (!secret.secret) {
            exitCode = secret.exitCode;
            return nullptr;
        }
        passphrase_ = std::move(secret.secret->agePassphrase);
    }
    return &*passphrase_;
}

bool IdentityReader::add(const std::string& name, age::Identities& out, int& exitCode) {
    SecretSink text;
    if (!readWhole(name, text, exitCode)) {
        return false;
    }
    if (age::looksLikeSshKey(text.bytes.view())) {
        reportError(name, msg::kBadIdentity, msg::kPublicSshKeyGiven);
        exitCode = exitUsage;
        return false;
    }
    if (age::looksLikeSshKeyFile(text.bytes.view())) {
        auto identity = sshIdentityOf(name, text.bytes.view(), passwordFile_, exitCode);
        if (!identity) {
            return false;
        }
        out.push_back(std::move(identity));
        return true;
    }
    SecretSink opened;
    const SecretSink* keys = &text;
    if (age::looksLikeAge(text.bytes.view())) {
        const SecretBytes* passphrase = this->passphrase(name, exitCode);
        if (passphrase == nullptr) {
            return false;
        }
        SecretSource source(text.bytes);
        const Outcome outcome = outcomeOf(age::decryptAge(source, passphrase->view(), opened));
        if (outcome.exitCode != exitOk) {
            reportError(name, outcome.message);
            exitCode = outcome.exitCode;
            return false;
        }
        keys = &opened;
    }
    age::IdentityFile file = age::parseIdentityFile(keys->bytes.view());
    if (file.error.reason != age::KeyError::None) {
        return refused(name, file.error, true, exitCode);
    }
    std::move(file.identities.begin(), file.identities.end(), std::back_inserter(out));
    return true;
}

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
    IdentityReader reader(passwordFile);
    for (const std::string& name : args.identityFiles) {
        if (!reader.add(name, identities, exitCode)) {
            return false;
        }
    }
    return true;
}
