/*
 * Looks up a run's status in the shared status tables and turns the entry into a message box's
 * text and caption. The encrypt path goes through jobMessage, so both give the same wording for
 * input that is not text; the other three go straight to boxOf.
 */
#include "ui/messages.h"

#include "czech/status_texts.h"
#include "ui/texts.h"

namespace ui {

namespace {

// No table entry means no box, so nullopt passes through unchanged.
std::optional<Message> boxOf(const std::optional<czech::StatusText>& text) {
    if (!text) {
        return std::nullopt;
    }
    return Message{vcl::String(text->box.cp1250), vcl::String(text->caption.cp1250)};
}

} // namespace

// Builds a JobResult with just the status and failure, the two fields jobMessage reads.
std::optional<Message> encryptMessage(EncryptStatus status, const FileFailure& failure) {
    JobResult result;
    result.status = runStatusOf(status);
    result.failure = failure;
    return jobMessage(result);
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

// The window can do what the refusal lacks: it says where age is chosen.
std::optional<Message> jobMessage(const JobResult& result) {
    std::optional<Message> message = boxOf(czech::statusText(result.status, result.failure));
    // Only the text is replaced; the caption stays the table's.
    if (message && result.status == RunStatus::NotText) {
        message->text = texts::notTextChooseAge;
    }
    return message;
}

} // namespace ui
