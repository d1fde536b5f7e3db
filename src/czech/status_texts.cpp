#include "czech/status_texts.h"

namespace czech {

namespace {

constexpr StatusText fileText(Text text) {
    return {text, text, kFileError};
}

constexpr StatusText kWrongPasswordText{kWrongPassword, kWrongPassword, kPasswordError};

// "Cannot open" names the input; a run that failed at its output says so.
StatusText cannotOpen(const FileFailure& failure) {
    const bool output =
        failure.which == FileFailure::Output || failure.which == FileFailure::OutputIsInput;
    return fileText(output ? Text(kCannotCreate) : Text(kCannotOpen));
}

} // namespace

std::optional<StatusText> encryptStatusText(EncryptStatus status, const FileFailure& failure) {
    switch (status) {
    case EncryptOk:
    case EncryptCancelled:
        return std::nullopt;
    case EncryptCannotOpen:
        return cannotOpen(failure);
    case EncryptWriteFailed:
        return fileText(kWriteFailed);
    case EncryptNotText:
        return StatusText{kNotTextUseAge, kNotText, kFileError};
    }
    return cannotOpen(failure);
}

std::optional<StatusText> decryptStatusText(DecryptStatus status, const FileFailure& failure) {
    switch (status) {
    case DecryptOk:
    case DecryptCancelled:
        return std::nullopt;
    case DecryptCannotOpen:
        return cannotOpen(failure);
    case DecryptWrongKey:
        return kWrongPasswordText;
    case DecryptIncomplete:
        return fileText(kIncomplete);
    case DecryptWriteFailed:
        return fileText(kWriteFailed);
    }
    return cannotOpen(failure);
}

// The windows open passphrase files only: a file made for a key gets the
// way to open it; the statuses of identities are zuno-cli's alone.
std::optional<StatusText> ageStatusText(age::AgeStatus status, const FileFailure& failure) {
    switch (status) {
    case age::AgeOk:
    case age::AgeCancelled:
        return std::nullopt;
    case age::AgeCannotOpen:
        return cannotOpen(failure);
    case age::AgeWrongPassphrase:
        return kWrongPasswordText;
    case age::AgeNotPassphrase:
        return StatusText{kMadeForKey, kMadeForKeyUseCli, kPasswordError};
    case age::AgeNotForKeys:
        return StatusText{kMadeForPassphrase, kWrongPassword, kPasswordError};
    case age::AgeNoIdentityMatched:
        return StatusText{kNoIdentityMatched, kWrongPassword, kPasswordError};
    case age::AgeWriteFailed:
        return fileText(kWriteFailed);
    case age::AgeDamaged:
        return fileText(kDamaged);
    case age::AgeTooCostly:
        return StatusText{kTooCostly, kDamaged, kFileError};
    case age::AgeNoMemory:
        return StatusText{kNoMemory, kCannotOpen, kFileError};
    case age::AgeHeaderTooLarge:
        return fileText(kHeaderTooLarge);
    }
    return cannotOpen(failure);
}

} // namespace czech
