#include "job/identity_files.h"

#include "age/age_file.h"
#include "age/ssh_keys.h"
#include "files/os_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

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

// The whole file; the system's reason when it cannot be read.
FileCause readWhole(const ByteString& name, SecretSink& text) {
    InputFile file;
    if (!file.open(name)) {
        return file.error() ? file.error() : FileCause::system(FileCall::Open, 0);
    }
    uint8_t buffer[4096];
    ptrdiff_t got = 1;
    while (got > 0) {
        got = file.readSome(buffer, sizeof buffer);
        if (got > 0) {
            text.writeAll(buffer, size_t(got));
        }
    }
    wipeBytes(buffer, sizeof buffer);
    if (got < 0) {
        return file.error() ? file.error() : FileCause::system(FileCall::Read, 0);
    }
    return {};
}

// The typed password, given when a stanza is for the protected key.
class TypedPassphrase : public age::SshPassphrase {
  public:
    explicit TypedPassphrase(const Secret& secret) : passphrase_(secret.agePassphrase) {}
    bool get(SecretBytes& out) override {
        out = passphrase_;
        return true;
    }
    void failed(const age::SshKeyProblem& /*problem*/) override {}

  private:
    SecretBytes passphrase_;
};

IdentityFileProblem badKey(const age::KeyFileError& error) {
    return {IdentityFileProblem::BadKey, {}, error};
}

// An old PEM key under a passphrase has its public key beside it, as age
// reads it.
IdentityFileProblem sshIdentity(const ByteString& name, std::string_view text, const Secret& secret,
                                age::Identities& out) {
    SecretSink publicLine;
    if (age::needsPublicKeyFile(text)) {
        readWhole(name + ".pub", publicLine);
    }
    age::SshKeyProblem problem;
    auto identity = age::parseSshIdentity(text, std::make_shared<TypedPassphrase>(secret), problem,
                                          publicLine.bytes.view());
    if (!identity) {
        if (problem.error == age::SshKeyError::NoPublicKey) {
            problem.name = name + ".pub";
        }
        return badKey({1, age::KeyError::BadSshKey, problem});
    }
    out.push_back(std::move(identity));
    return {};
}

} // namespace

IdentityFileProblem readIdentityFile(const ByteString& name, const Secret* given,
                                     age::Identities& out) {
    static const Secret kNone;
    const Secret& secret = given ? *given : kNone;
    SecretSink text;
    if (const FileCause cause = readWhole(name, text)) {
        return {IdentityFileProblem::CannotRead, cause, {}};
    }
    if (age::looksLikeSshKey(text.bytes.view())) {
        return {IdentityFileProblem::PublicSshKey, {}, {}};
    }
    if (age::looksLikeSshKeyFile(text.bytes.view())) {
        return sshIdentity(name, text.bytes.view(), secret, out);
    }
    SecretSink opened;
    const SecretSink* keys = &text;
    if (age::looksLikeAge(text.bytes.view())) {
        if (!given) {
            return {IdentityFileProblem::Sealed, {}, {}};
        }
        SecretSource source(text.bytes);
        const age::AgeStatus status = age::decryptAge(source, secret.agePassphrase.view(), opened);
        if (status == age::AgeWrongPassphrase) {
            return {IdentityFileProblem::WrongPassphrase, {}, {}};
        }
        if (status != age::AgeOk) {
            return {IdentityFileProblem::Damaged, {}, {}};
        }
        keys = &opened;
    }
    age::IdentityFile file = age::parseIdentityFile(keys->bytes.view());
    if (file.error.reason != age::KeyError::None) {
        return badKey(file.error);
    }
    std::move(file.identities.begin(), file.identities.end(), std::back_inserter(out));
    return {};
}
