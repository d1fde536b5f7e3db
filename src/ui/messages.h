// Which message box an engine run ends with: the text and the caption, or
// nothing for a run that went through.
#pragma once

#include "sysutils.h"

#include <cstdint>
#include <optional>

namespace ui {

struct Message {
    vcl::String text;
    vcl::String caption;
};

std::optional<Message> encryptMessage(uint8_t status);
std::optional<Message> decryptMessage(uint8_t status);
std::optional<Message> ageDecryptMessage(uint8_t status);

} // namespace ui
