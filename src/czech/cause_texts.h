// zuno-cli's Czech words for why a file failed: the file layer's own
// refusals, the call that failed, and the system's code
// (system_causes.h), put together into the reason that follows a message.
#pragma once

#include "files/file_failure.h"

#include <string>

namespace czech {

// The refusal in words; empty for FileRefusal::None.
const char* refusalText(FileRefusal refusal);
// When the call failed, as in "při zápisu"; empty for FileCall::None.
const char* callText(FileCall call);

// The whole reason: the refusal, the Czech words for a common system code,
// or the system's own words after the call for any other. Empty when the
// failure names no reason (FileFailure::None, or no cause for anything but
// an output that would be the input).
std::string causeOf(const FileFailure& failure);

} // namespace czech
