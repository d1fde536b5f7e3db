/*
 * Maps the outcome of a run to three texts: the line for zuno-cli, the message box and its
 * caption. The three engine functions hold no texts of their own; each turns its status into a
 * RunStatus with runStatusOf and asks statusText, so a wording changes in one place. The failure
 * matters only where the text depends on which file could not be opened.
 */
#include "czech/status_texts.h"

namespace czech {

namespace {

// For outcomes where both front ends say the same and the box is captioned as a file error.
constexpr StatusText fileText(Text text) {
    return {text, text, kFileError};
}

constexpr StatusText kWrongPasswordText{kWrongPassword, kWrongPassword, kPasswordError};

// "Cannot open" names the input; a run that failed at its output says so.
StatusText cannotOpen(const FileFailure& failure) {
    // An output that is the same file as the input counts as an output failure, since the output
    // is what the user has to change.
    const bool output =
        failure.which == FileFailure::Output || failure.which == FileFailure::OutputIsInput;
    // The two texts are CzechText objects of different sizes and so of different types. Converting
    // both to Text gives the conditional one type; the views stay valid because the constants live
    // for the whole program.
    return fileText(output ? Text(kCannotCreate) : Text(kCannotOpen));
}

} // namespace

std::optional<StatusText> statusText(RunStatus status, const FileFailure& failure) {
    switch (status) {
    case RunStatus::Ok:
    case RunStatus::Cancelled:
        return std::nullopt;
    case RunStatus::CannotOpen:
        return cannotOpen(failure);
    case RunStatus::WriteFailed:
        return fileText(kWriteFailed);
    case RunStatus::WrongPassword:
        return kWrongPasswordText;
    case RunStatus::Incomplete:
        return fileText(kIncomplete);
    case RunStatus::NotText:
        // The line adds advice about a command option, which would mean nothing in a window, so
        // the box gets the text without it.
        return StatusText{kNotTextUseAge, kNotText, kFileError};
    case RunStatus::PasswordUnusable:
        return StatusText{kPasswordUnusable, kPasswordUnusable, kPasswordCheck};
    // The window meets a file made for a key only when the user has no
    // keys of his own yet, and tries his identities on no passphrase file.
    case RunStatus::NotPassphrase:
        return StatusText{kMadeForKey, kAddIdentities, kKeyError};
    case RunStatus::NotForKeys:
        return StatusText{kMadeForPassphrase, kWrongPassword, kPasswordError};
    case RunStatus::NoIdentityMatched:
        return StatusText{kNoIdentityMatched, kNoKeyOfYoursOpens, kKeyError};
    case RunStatus::Damaged:
        return fileText(kDamaged);
    case RunStatus::TooCostly:
        return StatusText{kTooCostly, kDamaged, kFileError};
    case RunStatus::NoMemory:
        return StatusText{kNoMemory, kCannotOpen, kFileError};
    case RunStatus::HeaderTooLarge:
        return fileText(kHeaderTooLarge);
    case RunStatus::NoRecipients:
        return StatusText{kNoRecipients, kAddRecipients, kKeyError};
    }
    // A status that matches no case is reported as a file that cannot be opened, never as a
    // success.
    return cannotOpen(failure);
}

std::optional<StatusText> encryptStatusText(EncryptStatus status, const FileFailure& failure) {
    return statusText(runStatusOf(status), failure);
}

std::optional<StatusText> decryptStatusText(DecryptStatus status, const FileFailure& failure) {
    return statusText(runStatusOf(status), failure);
}

std::optional<StatusText> ageStatusText(age::AgeStatus status, const FileFailure& failure) {
    return statusText(runStatusOf(status), failure);
}

} // namespace czech
