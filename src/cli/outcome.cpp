#include "cli/outcome.h"

#include "cli/exit_codes.h"
#include "czech/status_texts.h"

namespace {

// zuno-cli passes no cancel flag (its signals end it), so no run of it
// ends cancelled; should one, it has not gone through.
constexpr int kNeverCancelled = exitCannotOpen;

// zuno-cli's line for the status: empty for a run that went through.
template <class Status>
Outcome outcomeFrom(Status status, const std::optional<czech::StatusText>& text,
                    const FileFailure& failure) {
    Outcome outcome(exitCodeOf(status), text ? text->line.utf8 : std::string_view{}, failure);
    outcome.end = runEndOf(status);
    return outcome;
}

} // namespace

int exitCodeOf(EncryptStatus status) {
    switch (status) {
    case EncryptOk:
        return exitOk;
    case EncryptCannotOpen:
        return exitCannotOpen;
    case EncryptWriteFailed:
        return exitWriteFailed;
    case EncryptNotText:
        return exitRefused;
    case EncryptCancelled:
        return kNeverCancelled;
    }
    return exitCannotOpen;
}

int exitCodeOf(DecryptStatus status) {
    switch (status) {
    case DecryptOk:
        return exitOk;
    case DecryptCannotOpen:
        return exitCannotOpen;
    case DecryptWrongKey:
        return exitWrongPassword;
    case DecryptIncomplete:
        return exitIncomplete;
    case DecryptWriteFailed:
        return exitWriteFailed;
    case DecryptCancelled:
        return kNeverCancelled;
    }
    return exitCannotOpen;
}

int exitCodeOf(age::AgeStatus status) {
    switch (status) {
    case age::AgeOk:
        return exitOk;
    case age::AgeCannotOpen:
    case age::AgeNoMemory:
        return exitCannotOpen;
    case age::AgeWrongPassphrase:
    case age::AgeNotPassphrase:
    case age::AgeNoIdentityMatched:
    case age::AgeNotForKeys:
        return exitWrongPassword;
    case age::AgeWriteFailed:
        return exitWriteFailed;
    case age::AgeDamaged:
    case age::AgeTooCostly:
        return exitDamaged;
    case age::AgeCancelled:
        return kNeverCancelled;
    case age::AgeHeaderTooLarge:
        return exitUsage;
    }
    return exitCannotOpen;
}

Outcome outcomeOf(EncryptStatus status, const FileFailure& failure) {
    return outcomeFrom(status, czech::encryptStatusText(status, failure), failure);
}

Outcome outcomeOf(DecryptStatus status, const FileFailure& failure) {
    return outcomeFrom(status, czech::decryptStatusText(status, failure), failure);
}

Outcome outcomeOf(age::AgeStatus status, const FileFailure& failure) {
    return outcomeFrom(status, czech::ageStatusText(status, failure), failure);
}
