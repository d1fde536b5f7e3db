// Which message box an engine run ends with: the text and the caption, or
// nothing for a run that went through, as Windows-1250 bytes from the one
// status table (czech/status_texts.h) that zuno-cli reads too.
#pragma once

#include "engine/file_failure.h"
#include "vcl/sysutils.h"

#include <cstdint>
#include <optional>

namespace ui {

struct Message {
    vcl::String text;
    vcl::String caption;
};

std::optional<Message> encryptMessage(uint8_t status, const FileFailure& failure = {});
std::optional<Message> decryptMessage(uint8_t status, const FileFailure& failure = {});
std::optional<Message> ageDecryptMessage(uint8_t status, const FileFailure& failure = {});

} // namespace ui
