// What one file's run comes to in zuno-cli, and the one table from a
// run's status to its exit status and message.
#pragma once

#include "age/age_file.h"
#include "files/file_failure.h"
#include "files/file_run.h"
#include "job/run_status.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <string_view>

struct Outcome {
    Outcome() = default;
    Outcome(int exitCode, std::string_view message, FileFailure failure = {})
        : exitCode(exitCode), message(message), failure(failure) {}

    int exitCode = 0;
    std::string_view message;  // empty on success
    FileFailure failure;       // which file failed and why, when a file did
    RunEnd end = RunEnd::Drop; // what the run does with the output
    bool wrote = false;        // the output was written (0, or 3 for a .kry)
};

// zuno-cli's exit status for each status of a run, and of each engine.
int exitCodeOf(RunStatus status);
int exitCodeOf(EncryptStatus status);
int exitCodeOf(DecryptStatus status);
int exitCodeOf(age::AgeStatus status);

// The exit status, the status table's message and the run's end; a file
// that cannot be opened is the input or the output, as failure says.
Outcome outcomeOf(RunStatus status, const FileFailure& failure = {});
Outcome outcomeOf(EncryptStatus status, const FileFailure& failure = {});
Outcome outcomeOf(DecryptStatus status, const FileFailure& failure = {});
Outcome outcomeOf(age::AgeStatus status, const FileFailure& failure = {});
