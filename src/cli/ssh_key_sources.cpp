#include "cli/ssh_key_sources.h"

#include "cli/exit_codes.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/terminal.h"
#include "czech/key_texts.h"
#include "files/os_file.h"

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
        SecretResult secret =
            obtainSecret(passwordFile_, PasswordUse::Decrypt,
                         std::string(msg::kSshKeyPrompt) + displayName(name_) + ": ");
        if (!secret.secret) {
            fail(secret.exitCode);
            return false;
        }
        out = std::move(secret.secret->agePassphrase);
        return true;
    }

    void failed(const age::SshKeyProblem& problem) override {
        reportError(name_, msg::kBadIdentity, czech::sshReasonOf(problem));
        fail(problem.error == age::SshKeyError::WrongPassphrase ? exitWrongPassword : exitUsage);
    }

  private:
    std::string name_;
    std::string passwordFile_;
};

// The ".pub" file beside a key, as far as it reads; empty when there is none.
std::string publicKeyFile(const std::string& name) {
    InputFile file;
    std::string text;
    if (name == "-" || !file.open(name + ".pub")) {
        return text;
    }
    uint8_t buffer[4096];
    for (ptrdiff_t got; (got = file.readSome(buffer, sizeof buffer)) > 0;) {
        text.append(reinterpret_cast<char*>(buffer), size_t(got));
    }
    return text;
}

} // namespace

std::optional<int> sshKeyFailure() {
    return failure;
}

std::unique_ptr<age::Identity> sshIdentityOf(const std::string& name, std::string_view text,
                                             const std::string& passwordFile, int& exitCode) {
    age::SshKeyProblem problem;
    const std::string publicLine = age::needsPublicKeyFile(text) ? publicKeyFile(name) : "";
    auto identity = age::parseSshIdentity(
        text, std::make_shared<TerminalPassphrase>(name, passwordFile), problem, publicLine);
    if (!identity) {
        if (problem.error == age::SshKeyError::NoPublicKey) {
            problem.name = displayName(name + ".pub");
        }
        reportError(name, msg::kBadIdentity, czech::sshReasonOf(problem));
        exitCode = exitUsage;
    }
    return identity;
}
