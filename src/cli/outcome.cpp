/*
 * Turns the status that a run or an engine ends with into an Outcome for zuno-cli. Engine statuses
 * are first mapped to a RunStatus by runStatusOf, so the switch over RunStatus is the one place
 * that picks exit codes. The message is looked up separately, in the text table for the status's
 * own type, so an engine can word a failure its own way and still share the exit code.
 */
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
    // The outcome keeps only a view, and text is gone once the caller returns, so the bytes behind
    // line.utf8 must outlive the optional.
    Outcome outcome(exitCodeOf(status), text ? text->line.utf8 : std::string_view{}, failure);
    // wrote keeps its default, false, since a status alone sets only the end.
    outcome.end = runEndOf(status);
    return outcome;
}

} // namespace

int exitCodeOf(RunStatus status) {
    switch (status) {
    case RunStatus::Ok:
        return exitOk;
    case RunStatus::CannotOpen:
    case RunStatus::NoMemory:
        return exitCannotOpen;
    case RunStatus::WriteFailed:
        return exitWriteFailed;
    case RunStatus::Cancelled:
        return kNeverCancelled;
    case RunStatus::WrongPassword:
    case RunStatus::NotPassphrase:
    case RunStatus::NoIdentityMatched:
    case RunStatus::NotForKeys:
        return exitWrongPassword;
    case RunStatus::Incomplete:
        return exitIncomplete;
    case RunStatus::NotText:
        return exitRefused;
    case RunStatus::Damaged:
    case RunStatus::TooCostly:
        return exitDamaged;
    case RunStatus::PasswordUnusable:
    case RunStatus::HeaderTooLarge:
    case RunStatus::NoRecipients:
        return exitUsage;
    }
    // The switch has no default label, so a compiler can warn of a status without a case; such a
    // value ends here.
    return exitCannotOpen;
}

int exitCodeOf(EncryptStatus status) {
    return exitCodeOf(runStatusOf(status));
}

int exitCodeOf(DecryptStatus status) {
    return exitCodeOf(runStatusOf(status));
}

int exitCodeOf(age::AgeStatus status) {
    return exitCodeOf(runStatusOf(status));
}

Outcome outcomeOf(RunStatus status, const FileFailure& failure) {
    return outcomeFrom(status, czech::statusText(status, failure), failure);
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
