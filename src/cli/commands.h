// The three commands over a list of files: each file goes through its
// engine on its own, a failure is reported and the rest still run.
#pragma once

#include "age_file.h"
#include "password.h"

#include <string>
#include <vector>

enum class Command { Encrypt, Decrypt, Upgrade };
enum class Format { Kry, Age };

struct RunOptions {
    Format format = Format::Kry; // what encrypt writes
    age::AgeOptions age;
    bool remove = false; // upgrade: drop each .kry once its age file verifies
};

// Exit status: 0 when every file went through, else the first failure's.
int runCommand(Command command, const RunOptions& options, const Secret& secret,
               const std::vector<std::string>& files);
