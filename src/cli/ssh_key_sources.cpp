/*
 * Hands over an ssh key's passphrase when asked and remembers the exit status of the first
 * failure. get() and failed() both record through fail() into one variable for the whole process,
 * which sshKeyFailure() reads.
 */
#include "cli/ssh_key_sources.h"

#include "cli/exit_codes.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/terminal.h"
#include "czech/key_texts.h"

namespace {

// One run, one process: the first key that failed decides.
std::optional<int> failure;

void fail(int exitCode) {
    if (!failure) {
        failure = exitCode;
    }
}

// Asked at most once: the identity keeps the opened key.
class TerminalPassphrase : public age::SshPassphrase {
  public:
    TerminalPassphrase(std::string name, std::string passwordFile)
        : name_(std::move(name)), passwordFile_(std::move(passwordFile)) {}

    bool get(SecretBytes& out) override {
        // Decrypt makes obtainSecret ask once and accept an empty line.
        SecretResult secret =
            obtainSecret(passwordFile_, PasswordUse::Decrypt,
                         std::string(msg::kSshKeyPrompt) + displayName(name_) + ": ");
        if (!secret.secret) {
            // obtainSecret has already reported the reason, so only the status is kept.
            fail(secret.exitCode);
            return false;
        }
        out = std::move(secret.secret->agePassphrase);
        return true;
    }

    void failed(const age::SshKeyProblem& problem) override {
        reportError(name_, msg::kBadIdentity, czech::sshReasonOf(problem));
        // Only a wrong passphrase gets the wrong-password status; other key problems count as
        // usage errors, and an earlier failure still takes precedence.
        fail(problem.error == age::SshKeyError::WrongPassphrase ? exitWrongPassword : exitUsage);
    }

  private:
    std::string name_;
    std::string passwordFile_;
};

} // namespace

std::optional<int> sshKeyFailure() {
    return failure;
}

std::shared_ptr<age::SshPassphrase> terminalPassphrase(const std::string& name,
                                                       const std::string& passwordFile) {
    return std::make_shared<TerminalPassphrase>(name, passwordFile);
}
