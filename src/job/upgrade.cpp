/*
 * Deciphers a .kry straight into an age file and later proves that the file opens to the same
 * text. decryptKry writes to a HashingSink, which hashes each piece and hands it to the age
 * writer, which seals it into the output. UpgradeCheck carries the digest, and the file key if
 * there is one, from upgradeInto to readsBackAs, so the two run in that order.
 */
#include "job/upgrade.h"

#include "age/gcrypt_primitives.h"

#include <cstring>

namespace {

// Passes the text on to the age file and keeps its digest.
class HashingSink : public ByteSink {
  public:
    explicit HashingSink(ByteSink* next = nullptr) : next_(next) {}
    bool writeAll(const uint8_t* data, size_t size) override {
        hash_.update(data, size);
        // With no next sink the text is hashed and dropped, which is all that reading back needs.
        return next_ == nullptr || next_->writeAll(data, size);
    }
    void digest(uint8_t out[32]) { hash_.final(out); }

  private:
    ByteSink* next_;
    age::Sha256 hash_;
};

} // namespace

bool readsBackAs(const Secret& secret, const FolderEntry& output, const UpgradeCheck& check) {
    InputFile input;
    HashingSink back;
    uint8_t again[32];
    if (!input.open(output)) {
        return false;
    }
    ByteSource& source = input;
    // An empty file key means a file made for the passphrase: upgradeInto keeps the key for
    // recipients alone.
    const age::AgeStatus status = check.fileKey.empty()
                                      ? age::decryptAge(source, secret.agePassphrase.view(), back)
                                      : age::decryptAge(source, check.fileKey, back);
    if (status != age::AgeOk) {
        return false;
    }
    back.digest(again);
    return memcmp(again, check.digest, sizeof again) == 0;
}

std::variant<DecryptStatus, age::AgeStatus>
upgradeInto(std::string_view kryKey, const Secret& secret, const age::Recipients& recipients,
            InputFile& input, ByteSink& sink, const RunHooks& hooks, UpgradeCheck& check) {
    age::AgeWriter writer = recipients.empty()
                                ? age::AgeWriter(sink, secret.agePassphrase.view(), {})
                                : age::AgeWriter(sink, recipients, {});
    HashingSink text(&writer);
    const DecryptStatus status = decryptKry(kryKey, input, text, hooks);
    // Asked before the .kry's status: decryptKry sees just a refused write and would hide the
    // writer's reason behind DecryptWriteFailed.
    if (writer.status() != age::AgeOk) {
        return writer.status();
    }
    // An incomplete .kry moves as far as decrypting it goes: its whole blocks.
    if (status != DecryptOk && status != DecryptIncomplete) {
        return status;
    }
    if (!writer.finish()) {
        return writer.status();
    }
    text.digest(check.digest);
    if (!recipients.empty()) {
        check.fileKey = writer.fileKey();
    }
    return status;
}
