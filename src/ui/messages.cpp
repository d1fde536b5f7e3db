#include "ui/messages.h"

#include "czech/status_texts.h"
#include "ui/texts.h"

namespace ui {

namespace {

std::optional<Message> boxOf(const std::optional<czech::StatusText>& text) {
    if (!text) {
        return std::nullopt;
    }
    return Message{vcl::String(text->box.cp1250), vcl::String(text->caption.cp1250)};
}

} // namespace

// The window can do what the refusal lacks: it says where age is chosen.
std::optional<Message> encryptMessage(EncryptStatus status, const FileFailure& failure) {
    std::optional<Message> message = boxOf(czech::encryptStatusText(status, failure));
    if (message && status == EncryptNotText) {
        message->text = texts::notTextChooseAge;
    }
    return message;
}

std::optional<Message> decryptMessage(DecryptStatus status, const FileFailure& failure) {
    return boxOf(czech::decryptStatusText(status, failure));
}

std::optional<Message> ageDecryptMessage(age::AgeStatus status, const FileFailure& failure) {
    return boxOf(czech::ageStatusText(status, failure));
}

std::optional<Message> ageEncryptMessage(age::AgeStatus status, const FileFailure& failure) {
    return boxOf(czech::ageStatusText(status, failure));
}

std::optional<Message> jobMessage(const JobResult& result) {
    if (result.keyUnusable) {
        return Message{texts::passwordUnusable, texts::passwordCheck};
    }
    struct Of {
        const FileFailure& failure;
        std::optional<Message> operator()(EncryptStatus status) const {
            return encryptMessage(status, failure);
        }
        std::optional<Message> operator()(DecryptStatus status) const {
            return decryptMessage(status, failure);
        }
        std::optional<Message> operator()(age::AgeStatus status) const {
            return ageDecryptMessage(status, failure);
        }
    };
    return std::visit(Of{result.failure}, result.status);
}

} // namespace ui
