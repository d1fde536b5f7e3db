// Which message box an engine run ends with: the text and the caption, or
// nothing for a run that went through. A file that could not be opened is
// told apart by the run's failure: the input cannot be opened, or the
// output cannot be created (an output that would be the input among them).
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
