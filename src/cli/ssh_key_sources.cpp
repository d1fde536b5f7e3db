#include "cli/ssh_key_sources.h"

#include "cli/exit_codes.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/terminal.h"

namespace {

constexpr std::string_view kBadIdentity = "Chybný soukromý klíč!";

// Asked at most once: the identity keeps the opened key.
class TerminalPassphrase : public age::SshPassphrase {
  public:
    TerminalPassphrase(std::string name, std::string passwordFile)
        : name_(std::move(name)), passwordFile_(std::move(passwordFile)) {}

    bool get(SecretBytes& out) override {
        SecretResult secret = obtainSecret(passwordFile_, PasswordUse::Decrypt,
                                           "Heslo ke klíči ssh " + displayName(name_) + ": ");
        if (!secret.secret) {
            return false;
        }
        out = std::move(secret.secret->agePassphrase);
        return true;
    }

    void failed(const age::SshKeyProblem& problem) override {
        reportError(name_, kBadIdentity, sshReasonOf(problem));
    }

  private:
    std::string name_;
    std::string passwordFile_;
};

} // namespace

std::string sshReasonOf(const age::SshKeyProblem& problem) {
    using age::SshKeyError;
    switch (problem.error) {
    case SshKeyError::BadBase64:
        return "chybné kódování base64";
    case SshKeyError::Truncated:
        return "klíč je zkrácený nebo má data navíc";
    case SshKeyError::WrongType:
        return "uvnitř klíče je jiný typ: " + problem.name;
    case SshKeyError::UnsupportedType:
        return "typ klíče " + problem.name + " age nepoužívá, jen ssh-ed25519 a ssh-rsa";
    case SshKeyError::BadKey:
        return "nepoužitelný klíč";
    case SshKeyError::TooSmall:
        return "klíč RSA kratší než 2048 bitů";
    case SshKeyError::BadArmor:
        return "chybí řádek BEGIN nebo END";
    case SshKeyError::NotOpenssh:
        return "není ve formátu openssh-key-v1";
    case SshKeyError::UnknownCipher:
        return "neznámá šifra " + problem.name;
    case SshKeyError::UnknownKdf:
        return "neznámé odvození klíče " + problem.name;
    case SshKeyError::SeveralKeys:
        return "soubor nemá právě jeden klíč";
    case SshKeyError::WrongPassphrase:
        return "chybné heslo ke klíči";
    case SshKeyError::Damaged:
        return "klíč je poškozený";
    case SshKeyError::KeyMismatch:
        return "soukromý klíč nepatří k uloženému veřejnému";
    case SshKeyError::EncryptedPem:
        return "klíč PEM chráněný heslem; převeďte jej: ssh-keygen -p -m RFC4716 -f SOUBOR";
    case SshKeyError::NoPassphrase:
        return "heslo nezadáno";
    case SshKeyError::None:
        break;
    }
    return {};
}

std::unique_ptr<age::Identity> sshIdentityOf(const std::string& name, std::string_view text,
                                             const std::string& passwordFile, int& exitCode) {
    age::SshKeyProblem problem;
    auto identity = age::parseSshIdentity(
        text, std::make_shared<TerminalPassphrase>(name, passwordFile), problem);
    if (!identity) {
        reportError(name, kBadIdentity, sshReasonOf(problem));
        exitCode = exitUsage;
    }
    return identity;
}
