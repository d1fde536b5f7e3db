#include "ui/messages.h"

#include "czech/status_texts.h"

namespace ui {

namespace {

std::optional<Message> boxOf(const std::optional<czech::StatusText>& text) {
    if (!text) {
        return std::nullopt;
    }
    return Message{vcl::String(text->box.cp1250), vcl::String(text->caption.cp1250)};
}

} // namespace

std::optional<Message> encryptMessage(EncryptStatus status, const FileFailure& failure) {
    return boxOf(czech::encryptStatusText(status, failure));
}

std::optional<Message> decryptMessage(DecryptStatus status, const FileFailure& failure) {
    return boxOf(czech::decryptStatusText(status, failure));
}

std::optional<Message> ageDecryptMessage(age::AgeStatus status, const FileFailure& failure) {
    return boxOf(czech::ageStatusText(status, failure));
}

} // namespace ui
