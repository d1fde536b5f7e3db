/*
 * Turns one identity file into age identities, telling its kind by its content. The text is read
 * once into wiped memory and tried as an ssh public key, an ssh private key and a sealed age file,
 * in that order; what is left, or what the seal gives up, is parsed as a plain key file.
 * Passphrases come through IdentityPassphrases, so one path serves each way of getting them.
 * Identities are added after the parsing has succeeded, so a problem leaves the caller's list as
 * it was.
 */
#include "job/identity_files.h"

#include "files/secret_file.h"

#include <iterator>

namespace {

// The typed password, given when a stanza is for the protected key.
class TypedPassphrase : public age::SshPassphrase {
  public:
    explicit TypedPassphrase(const SecretBytes& passphrase) : passphrase_(passphrase) {}
    bool get(SecretBytes& out) override {
        out = passphrase_;
        return true;
    }
    void failed(const age::SshKeyProblem& /*problem*/) override {}

  private:
    // A copy, not a pointer: the identity keeps this object after the call that made it, when the
    // secret may be gone.
    SecretBytes passphrase_;
};

class TypedPassphrases : public IdentityPassphrases {
  public:
    explicit TypedPassphrases(const Secret* secret) : secret_(secret) {}
    const SecretBytes* sealedFile(const ByteString& /*name*/) override {
        return secret_ ? &secret_->agePassphrase : nullptr;
    }
    // Without a secret the key still gets an object, with an empty passphrase; null is kept for
    // sealed files.
    std::shared_ptr<age::SshPassphrase> sshKey(const ByteString& /*name*/) override {
        return std::make_shared<TypedPassphrase>(secret_ ? secret_->agePassphrase : SecretBytes());
    }

  private:
    const Secret* secret_;
};

// An old PEM key under a passphrase has its public key beside it, as age
// reads it.
IdentityFileProblem sshIdentity(const IdentityFileName& file, std::string_view text,
                                IdentityPassphrases& passphrases, age::Identities& out) {
    SecretBytes publicLine;
    if (!file.standardInput && age::needsPublicKeyFile(text)) {
        // A .pub that cannot be read does not end the run here: the parser decides whether it can
        // do without, and its NoPublicKey is told below under the .pub's name.
        readWholeFile(file.name + ".pub", publicLine);
    }
    age::SshKeyProblem problem;
    auto identity =
        age::parseSshIdentity(text, passphrases.sshKey(file.name), problem, publicLine.view());
    if (!identity) {
        if (problem.error == age::SshKeyError::NoPublicKey) {
            problem.name = file.name + ".pub";
        }
        return {IdentityFileProblem::BadSshKey, {}, {1, age::KeyError::BadSshKey, problem}};
    }
    out.push_back(std::move(identity));
    return {};
}

// A sealed file's keys, opened into opened.
IdentityFileProblem unseal(const IdentityFileName& file, const SecretBytes& text,
                           IdentityPassphrases& passphrases, SecretSink& opened) {
    const SecretBytes* passphrase = passphrases.sealedFile(file.name);
    if (passphrase == nullptr) {
        return {IdentityFileProblem::Sealed, {}, {}};
    }
    SecretSource source(text);
    const age::AgeStatus status = age::decryptAge(source, passphrase->view(), opened);
    if (status == age::AgeOk) {
        return {};
    }
    // Every status but a wrong passphrase becomes Damaged, AgeTooCostly and AgeNoMemory too; the
    // status goes along so that a message can tell them apart.
    const auto kind = status == age::AgeWrongPassphrase ? IdentityFileProblem::WrongPassphrase
                                                        : IdentityFileProblem::Damaged;
    return {kind, {}, {}, status};
}

} // namespace

IdentityFileProblem readIdentityFile(const IdentityFileName& file, IdentityPassphrases& passphrases,
                                     age::Identities& out) {
    SecretBytes text;
    if (const FileCause cause = readWholeFile(file.name, text, file.standardInput)) {
        return {IdentityFileProblem::CannotRead, cause, {}};
    }
    if (age::looksLikeSshKey(text.view())) {
        return {IdentityFileProblem::PublicSshKey, {}, {}};
    }
    if (age::looksLikeSshKeyFile(text.view())) {
        return sshIdentity(file, text.view(), passphrases, out);
    }
    SecretSink opened;
    // Points at whichever buffer holds the plain key lines. Opened is declared out here because it
    // must live until they are parsed.
    const SecretBytes* keys = &text;
    if (age::looksLikeAge(text.view())) {
        if (IdentityFileProblem problem = unseal(file, text, passphrases, opened); problem.kind) {
            return problem;
        }
        keys = &opened.bytes;
    }
    age::IdentityFile parsed = age::parseIdentityFile(keys->view());
    if (parsed.error.reason != age::KeyError::None) {
        return {IdentityFileProblem::BadKey, {}, parsed.error};
    }
    std::move(parsed.identities.begin(), parsed.identities.end(), std::back_inserter(out));
    return {};
}

IdentityFileProblem readIdentityFile(const ByteString& name, const Secret* secret,
                                     age::Identities& out) {
    // Lives for this call alone, which is enough: a sealed file is opened within it, and ssh keys
    // take their own copy.
    TypedPassphrases passphrases(secret);
    return readIdentityFile({name}, passphrases, out);
}
