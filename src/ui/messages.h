// Which message box an engine run ends with: the text and the caption, or
// nothing for a run that went through, as Windows-1250 bytes from the one
// status table (czech/status_texts.h) that zuno-cli reads too.
#pragma once

#include "age/age_file.h"
#include "files/file_failure.h"
#include "job/job.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "vcl/sysutils.h"

#include <optional>

namespace ui {

struct Message {
    vcl::String text;
    vcl::String caption;
};

std::optional<Message> encryptMessage(EncryptStatus status, const FileFailure& failure = {});
std::optional<Message> decryptMessage(DecryptStatus status, const FileFailure& failure = {});
std::optional<Message> ageDecryptMessage(age::AgeStatus status, const FileFailure& failure = {});
std::optional<Message> ageEncryptMessage(age::AgeStatus status, const FileFailure& failure = {});

// A job's message, from its run's status.
std::optional<Message> jobMessage(const JobResult& result);

} // namespace ui
