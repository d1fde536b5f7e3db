#include "cli/age_runs.h"

#include "age/gcrypt_primitives.h"
#include "cli/exit_codes.h"
#include "cli/report.h"
#include "czech/status_texts.h"
#include "engine/decrypt.h"
#include "engine/os_file.h"

#include <cstring>

namespace {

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

// The failure is told by the caller, which knows the files.
Outcome kryOutcomeOf(uint8_t status) {
    const std::string_view message = statusLine(czech::decryptStatusText(status));
    switch (status) {
    case DecryptOk:
        return {};
    case DecryptWrongKey:
        return {exitWrongPassword, message};
    case DecryptIncomplete:
        return {exitIncomplete, message};
    case DecryptWriteFailed:
        return {exitWriteFailed, message};
    default:
        return {exitCannotOpen, message};
    }
}

} // namespace

Outcome ageOutcome(uint8_t status, const FileFailure& failure) {
    const std::string_view message = statusLine(czech::ageStatusText(status, failure));
    Outcome outcome;
    switch (status) {
    case age::AgeOk:
        outcome.wrote = true;
        break;
    case age::AgeWrongPassphrase:
    case age::AgeNotPassphrase:
        outcome = {exitWrongPassword, message};
        break;
    case age::AgeWriteFailed:
        outcome = {exitWriteFailed, message};
        break;
    case age::AgeDamaged:
    case age::AgeTooCostly:
        outcome = {exitDamaged, message};
        break;
    default:
        outcome = {exitCannotOpen, message};
        break;
    }
    outcome.failure = failure;
    return outcome;
}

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

Outcome upgradeInto(const Secret& secret, InputFile& input, ByteSink& sink,
                    const EngineProgress& progress, uint8_t digest[32]) {
    if (!secret.kryKey) {
        return {exitUsage, msg::kBadCharacters};
    }
    age::AgeWriter writer(sink, secret.agePassphrase, {});
    HashingSink text(&writer);
    Outcome outcome = kryOutcomeOf(decryptKry(*secret.kryKey, input, text, progress));
    if (writer.status() != age::AgeOk) {
        return ageOutcome(writer.status(), {});
    }
    // An incomplete .kry moves as far as decrypting it goes: its whole blocks.
    if (outcome.exitCode != exitOk && outcome.exitCode != exitIncomplete) {
        return outcome;
    }
    if (!writer.finish()) {
        return ageOutcome(writer.status(), {});
    }
    text.digest(digest);
    return outcome;
}
