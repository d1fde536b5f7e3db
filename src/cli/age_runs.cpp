#include "age_runs.h"

#include "decrypt.h"
#include "exit_codes.h"
#include "gcrypt_primitives.h"
#include "os_file.h"
#include "report.h"

#include <cstdio>
#include <cstring>

namespace {

Outcome outcomeOf(uint8_t status) {
    switch (status) {
    case age::AgeOk:
        return {};
    case age::AgeWrongPassphrase:
        return {exitWrongPassword, msg::kWrongPassword};
    case age::AgeNotPassphrase:
        return {exitWrongPassword, msg::kMadeForKey};
    case age::AgeWriteFailed:
        return {exitWriteFailed, msg::kWriteFailed};
    case age::AgeDamaged:
        return {exitDamaged, msg::kDamaged};
    case age::AgeTooCostly:
        return {exitDamaged, msg::kTooCostly};
    case age::AgeNoMemory:
        return {exitCannotOpen, msg::kNoMemory};
    default:
        return {exitCannotOpen, msg::kCannotOpen};
    }
}

// Passes the text on to the age file and keeps its digest.
class HashingSink : public ByteSink {
  public:
    explicit HashingSink(ByteSink* next = nullptr) : next_(next) {}
    bool writeAll(const uint8_t* data, size_t size) override {
        hash_.update(data, size);
        return next_ == nullptr || next_->writeAll(data, size);
    }
    void digest(uint8_t out[32]) { hash_.final(out); }

  private:
    ByteSink* next_;
    age::Sha256 hash_;
};

// Reads the age file back: the whole of it must open to the same text.
bool readsBackAs(const Secret& secret, const std::string& name, const uint8_t digest[32]) {
    InputFile input;
    HashingSink back;
    uint8_t again[32];
    if (!input.open(name) || age::decryptAge(input, secret.agePassphrase, back) != age::AgeOk) {
        return false;
    }
    back.digest(again);
    return memcmp(again, digest, sizeof again) == 0;
}

Outcome kryOutcomeOf(uint8_t status) {
    switch (status) {
    case DecryptOk:
        return {};
    case DecryptWrongKey:
        return {exitWrongPassword, msg::kWrongPassword};
    case DecryptIncomplete:
        return {exitIncomplete, msg::kIncomplete};
    case DecryptWriteFailed:
        return {exitWriteFailed, msg::kWriteFailed};
    default:
        return {exitCannotOpen, msg::kCannotOpen};
    }
}

} // namespace

Outcome encryptToAge(const Secret& secret, const age::AgeOptions& options, const std::string& file,
                     const EngineProgress& progress) {
    return outcomeOf(age::CAgeEncrypt(secret.agePassphrase, file, options, progress).status);
}

Outcome decryptFromAge(const Secret& secret, const std::string& file,
                       const EngineProgress& progress) {
    return outcomeOf(age::CAgeDecrypt(secret.agePassphrase, file, progress).status);
}

std::string upgradedFileName(const std::string& name) {
    // Windows names ignore case: DOPIS.KRY is a .kry file too.
    std::string end = name.size() > 4 ? name.substr(name.size() - 4) : "";
    for (char& c : end) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (end == ".kry") {
        return name.substr(0, name.size() - 4) + ".age";
    }
    return age::ageFileName(name);
}

Outcome upgradeToAge(const Secret& secret, const std::string& file, bool remove,
                     const EngineProgress& progress) {
    if (!secret.kryKey) {
        return {exitUsage, msg::kBadCharacters};
    }
    InputFile input;
    const std::string outName = upgradedFileName(file);
    AtomicOutput output;
    if (!input.open(file) || sameFile(outName, file) || !output.open(outName)) {
        return {exitCannotOpen, msg::kCannotOpen};
    }
    age::AgeWriter writer(output, secret.agePassphrase, {});
    HashingSink text(&writer);
    Outcome outcome = kryOutcomeOf(decryptKry(*secret.kryKey, input, text, progress));
    if (writer.status() != age::AgeOk) {
        return outcomeOf(writer.status());
    }
    // An incomplete .kry moves as far as decrypting it goes: its whole blocks.
    if (outcome.exitCode != exitOk && outcome.exitCode != exitIncomplete) {
        return outcome;
    }
    if (!writer.finish()) {
        return outcomeOf(writer.status());
    }
    if (!output.commit()) {
        return {exitWriteFailed, msg::kWriteFailed};
    }
    if (remove && outcome.exitCode == exitOk) {
        uint8_t digest[32];
        text.digest(digest);
        if (!readsBackAs(secret, outName, digest)) {
            return {exitDamaged, msg::kNotVerified};
        }
        if (std::remove(file.c_str()) != 0) {
            return {exitCannotOpen, msg::kCannotRemove};
        }
    }
    return outcome;
}
