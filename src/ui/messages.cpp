#include "ui/messages.h"

#include "age/age_file.h"
#include "engine/decrypt.h"
#include "engine/encrypt.h"
#include "ui/texts.h"

namespace ui {

namespace {

// "Cannot open" names the input; a run that failed at its output says so.
Message cannotOpen(const FileFailure& failure) {
    const bool output =
        failure.which == FileFailure::Output || failure.which == FileFailure::OutputIsInput;
    if (output) {
        return Message{texts::cannotCreate, texts::fileError};
    }
    return Message{texts::cannotOpen, texts::fileError};
}

} // namespace

std::optional<Message> encryptMessage(uint8_t status, const FileFailure& failure) {
    switch (status) {
    case EncryptCannotOpen:
        return cannotOpen(failure);
    case EncryptWriteFailed:
        return Message{texts::cannotWrite, texts::fileError};
    case EncryptNotText:
        return Message{texts::notText, texts::fileError};
    default:
        return std::nullopt;
    }
}

std::optional<Message> decryptMessage(uint8_t status, const FileFailure& failure) {
    switch (status) {
    case DecryptCannotOpen:
        return cannotOpen(failure);
    case DecryptWrongKey:
        return Message{texts::wrongPassword, texts::passwordError};
    case DecryptIncomplete:
        return Message{texts::incompleteFile, texts::fileError};
    case DecryptWriteFailed:
        return Message{texts::cannotWrite, texts::fileError};
    default:
        return std::nullopt;
    }
}

// The windows know one password message: a file made for a key is one
// that this password does not open either.
std::optional<Message> ageDecryptMessage(uint8_t status, const FileFailure& failure) {
    switch (status) {
    case age::AgeOk:
        return std::nullopt;
    case age::AgeWrongPassphrase:
    case age::AgeNotPassphrase:
        return Message{texts::wrongPassword, texts::passwordError};
    case age::AgeDamaged:
    case age::AgeTooCostly:
        return Message{texts::damagedFile, texts::fileError};
    case age::AgeWriteFailed:
        return Message{texts::cannotWrite, texts::fileError};
    case age::AgeCannotOpen:
        return cannotOpen(failure);
    default:
        return Message{texts::cannotOpen, texts::fileError};
    }
}

} // namespace ui
