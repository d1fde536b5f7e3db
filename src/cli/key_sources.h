// The keys zuno-cli reads: recipients from -r and -R, identities from -i
// and keygen -y. A malformed key is told with its file and line (exit
// 64), a file that cannot be read with its reason (exit 1), each before
// anything is written.
#pragma once

#include "age/keys.h"
#include "age/recipient.h"
#include "crypto/secret_bytes.h"
#include "job/identity_files.h"

#include <optional>
#include <string>
#include <vector>

// The keys as the command line names them.
struct KeyArguments {
    std::vector<std::string> recipients;     // -r
    std::vector<std::string> recipientFiles; // -R
    std::vector<std::string> identityFiles;  // -i

    bool anyRecipient() const { return !recipients.empty() || !recipientFiles.empty(); }
    // How many of the files are standard input.
    size_t standardInputs() const;
};

// Every key the arguments name, in their order; false with exitCode set
// once the first failure has been told. More recipients than a header
// holds (age::kMaxHeaderSize) are refused as wrong usage. passwordFile: for identity files
// made for a passphrase.
bool readKeys(const KeyArguments& args, const std::string& passwordFile,
              age::Recipients& recipients, age::Identities& identities, int& exitCode);

// "-" as a file's name reads standard input. Each returns false with
// exitCode set once the failure has been told.
bool addRecipient(const std::string& text, age::Recipients& out, int& exitCode);
bool addRecipientsFile(const std::string& name, age::Recipients& out, int& exitCode);

// Identity files, of which any may itself be an age file made for a
// passphrase: that passphrase comes from passwordFile (empty: the
// terminal), asked for once and kept for the others. An ssh key's own
// passphrase comes from there too, when a stanza is for the key.
class IdentityReader : private IdentityPassphrases {
  public:
    explicit IdentityReader(std::string passwordFile) : passwordFile_(std::move(passwordFile)) {}
    ~IdentityReader() override;
    IdentityReader(const IdentityReader&) = delete;
    IdentityReader& operator=(const IdentityReader&) = delete;

    bool add(const std::string& name, age::Identities& out, int& exitCode);

  private:
    // Null, told, with noPassphrase_ set, when it could not be had.
    const SecretBytes* sealedFile(const ByteString& name) override;
    std::shared_ptr<age::SshPassphrase> sshKey(const ByteString& name) override;

    std::string passwordFile_;
    std::optional<SecretBytes> passphrase_;
    int noPassphrase_ = 0; // the exit status once it could not be had
};
