// The three commands over a list of files: each file goes through its
// engine on its own, a failure is reported and the rest still run.
#pragma once

#include "age/age_file.h"
#include "cli/password.h"
#include "job/written_format.h"

#include <string>
#include <vector>

enum class Command { Encrypt, Decrypt, Upgrade };

// The name that stands for standard input (as a file) and standard output
// (as -o's value).
inline constexpr const char* kStandardStream = "-";

struct RunOptions {
    WrittenFormat format = WrittenFormat::Age; // what encrypt writes
    age::AgeOptions age;
    bool remove = false; // upgrade: drop each .kry once its age file verifies
    std::string output;  // -o: the one file's output instead of the rule's; "-" for stdout
    bool quiet = false;  // no progress line
    // -r, -R: encrypt and upgrade write age files for these keys; encrypt
    // then asks no password.
    age::Recipients recipients;
    // -i: decrypt opens files with these alone, asking no password.
    age::Identities identities;
};

// Exit status: 0 when every file went through, else the first failure's.
// Names are made absolute first (see names.h); "-" reads standard input
// and, without -o, writes standard output, streamed rather than renamed
// into place.
int runCommand(Command command, const RunOptions& options, const Secret& secret,
               const std::vector<std::string>& files);
