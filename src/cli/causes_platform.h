// The system's side of a file failure's cause, one file for each platform.
#pragma once

#include <cstdint>
#include <string>

// The system's code in Czech where it is a common one; null otherwise.
const char* czechCause(int error, bool output);
// The system's words for a code no Czech text covers.
std::string systemCause(int error);
// The refused link's owner, by name where the system knows one.
std::string ownerText(int64_t uid);
