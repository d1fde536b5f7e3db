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

std::optional<Message> encryptMessage(uint8_t status, const FileFailure& failure) {
    return boxOf(czech::encryptStatusText(status, failure));
}

std::optional<Message> decryptMessage(uint8_t status, const FileFailure& failure) {
    return boxOf(czech::decryptStatusText(status, failure));
}

std::optional<Message> ageDecryptMessage(uint8_t status, const FileFailure& failure) {
    return boxOf(czech::ageStatusText(status, failure));
}

} // namespace ui
