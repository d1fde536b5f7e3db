// The system's side of a file failure's words, one file for each platform.
#pragma once

#include "files/system_code.h"

#include <cstdint>
#include <string>

namespace czech {

// The system's code in Czech where it is a common one; null otherwise.
// output: the code came from writing, where a missing file means a
// missing folder.
const char* systemCauseText(SystemCode code, bool output);
// The system's own words for a code no Czech text covers.
std::string systemWords(SystemCode code);
// The refused link's owner, by name where the system knows one, in
// parentheses; empty for none (-1).
std::string ownerText(int64_t uid);

} // namespace czech
