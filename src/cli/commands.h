// The two commands over a list of files: each file goes through the engine
// on its own, a failure is reported and the rest still run.
#pragma once

#include "byte_string.h"

#include <string>
#include <vector>

enum class Command { Encrypt, Decrypt };

// Exit status: 0 when every file went through, else the first failure's.
int runCommand(Command command, const ByteString& key, const std::vector<std::string>& files);

// The engine's status as an exit status (0 for success).
int exitCodeOf(Command command, int status);
