// What one file's run comes to, and the age format's part of the runs:
// the statuses of the age engines, and moving a .kry file into an age file.
#pragma once

#include "age/age_file.h"
#include "cli/password.h"
#include "engine/engine_progress.h"
#include "engine/file_failure.h"

#include <string>
#include <string_view>

struct Outcome {
    Outcome() = default;
    Outcome(int exitCode, std::string_view message, FileFailure failure = {}, bool wrote = false)
        : exitCode(exitCode), message(message), failure(failure), wrote(wrote) {}

    int exitCode = 0;
    std::string_view message; // empty on success
    FileFailure failure;      // which file failed and why, when a file did
    bool wrote = false;       // the output was written (0, or 3 for a .kry)
};

// The outcome of an age engine's status; a file that cannot be opened is
// the input or the output, as failure says.
Outcome ageOutcome(uint8_t status, const FileFailure& failure);

// dopis.txt.kry -> dopis.txt.age; a name without .kry gets .age added.
std::string upgradedFileName(const std::string& name);

// Checks the password against the .kry header, deciphers the input and
// seals the text into sink as an age file in one pass, the text never on
// disk. digest: the text's SHA-256, for verifying what was written.
Outcome upgradeInto(const Secret& secret, InputFile& input, ByteSink& sink,
                    const EngineProgress& progress, uint8_t digest[32]);

// Reads the age file back: the whole of it must open to the text whose
// SHA-256 is digest.
bool readsBackAs(const Secret& secret, const std::string& name, const uint8_t digest[32]);
