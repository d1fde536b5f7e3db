#include "messages.h"

#include "decrypt.h"
#include "encrypt.h"
#include "texts.h"

namespace ui {

std::optional<Message> encryptMessage(uint8_t status) {
    switch (status) {
    case EncryptCannotOpen:
        return Message{texts::cannotOpen, texts::fileError};
    case EncryptWriteFailed:
        return Message{texts::cannotWrite, texts::fileError};
    case EncryptNotText:
        return Message{texts::notText, texts::fileError};
    default:
        return std::nullopt;
    }
}

std::optional<Message> decryptMessage(uint8_t status) {
    switch (status) {
    case DecryptCannotOpen:
        return Message{texts::cannotOpen, texts::fileError};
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

} // namespace ui
