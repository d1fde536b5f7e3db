/*
 * Folds the statuses of three engines into one RunStatus, and that into the fate of the output.
 * The switches have no default, so a compiler that warns of unhandled enumerators points at a new
 * one. A value outside an enum falls to the return below its switch, CannotOpen or Drop, and so
 * does not keep an output.
 */
#include "job/run_status.h"

RunStatus runStatusOf(EncryptStatus status) {
    switch (status) {
    case EncryptOk:
        return RunStatus::Ok;
    case EncryptCannotOpen:
        return RunStatus::CannotOpen;
    case EncryptWriteFailed:
        return RunStatus::WriteFailed;
    case EncryptNotText:
        return RunStatus::NotText;
    case EncryptCancelled:
        return RunStatus::Cancelled;
    }
    return RunStatus::CannotOpen;
}

RunStatus runStatusOf(DecryptStatus status) {
    switch (status) {
    case DecryptOk:
        return RunStatus::Ok;
    // Also a read that failed midway: decryptKry gives the same status for both.
    case DecryptCannotOpen:
        return RunStatus::CannotOpen;
    // Also a file shorter than the .kry header, which decryptKry cannot tell from one with another
    // key.
    case DecryptWrongKey:
        return RunStatus::WrongPassword;
    // Kept apart from Ok, though both keep the output, so that the user can be told the end is
    // missing.
    case DecryptIncomplete:
        return RunStatus::Incomplete;
    case DecryptWriteFailed:
        return RunStatus::WriteFailed;
    case DecryptCancelled:
        return RunStatus::Cancelled;
    }
    return RunStatus::CannotOpen;
}

RunStatus runStatusOf(age::AgeStatus status) {
    switch (status) {
    case age::AgeOk:
        return RunStatus::Ok;
    case age::AgeCannotOpen:
        return RunStatus::CannotOpen;
    // Shares its status with the .kry's wrong key: either way the typed password does not fit.
    case age::AgeWrongPassphrase:
        return RunStatus::WrongPassword;
    case age::AgeNotPassphrase:
        return RunStatus::NotPassphrase;
    case age::AgeWriteFailed:
        return RunStatus::WriteFailed;
    case age::AgeDamaged:
        return RunStatus::Damaged;
    case age::AgeNoMemory:
        return RunStatus::NoMemory;
    case age::AgeTooCostly:
        return RunStatus::TooCostly;
    case age::AgeCancelled:
        return RunStatus::Cancelled;
    case age::AgeNoIdentityMatched:
        return RunStatus::NoIdentityMatched;
    case age::AgeNotForKeys:
        return RunStatus::NotForKeys;
    case age::AgeHeaderTooLarge:
        return RunStatus::HeaderTooLarge;
    }
    return RunStatus::CannotOpen;
}

RunEnd runEndOf(RunStatus status) {
    switch (status) {
    case RunStatus::Ok:
    case RunStatus::Incomplete: // the whole blocks are worth keeping
        return RunEnd::Keep;
    case RunStatus::CannotOpen:
        return RunEnd::InputFailed;
    case RunStatus::WriteFailed:
        return RunEnd::OutputFailed;
    // Neither end is to blame for these: the password, the keys, the content, a limit or a cancel
    // ended the run, so the output is dropped without a file named as failed.
    case RunStatus::Cancelled:
    case RunStatus::WrongPassword:
    case RunStatus::NotText:
    case RunStatus::PasswordUnusable:
    case RunStatus::NotPassphrase:
    case RunStatus::NotForKeys:
    case RunStatus::NoIdentityMatched:
    case RunStatus::Damaged:
    case RunStatus::TooCostly:
    case RunStatus::NoMemory:
    case RunStatus::HeaderTooLarge:
    case RunStatus::NoRecipients:
        break;
    }
    return RunEnd::Drop;
}
