// One job: what either front asks of an engine. The input and output ends,
// the direction, the format an encryption writes, and the secret; the
// format of an input to decrypt is told once, inside the run, by its open
// input's first bytes, never by its name.
#pragma once

#include "age/age_file.h"
#include "files/file_failure.h"
#include "files/file_run.h"
#include "files/run_hooks.h"
#include "job/secret.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <cstdint>
#include <variant>

enum class Direction : uint8_t { Encrypt, Decrypt };
enum class WrittenFormat : uint8_t { Kry, Age };

struct Job {
    RunEnds ends;
    Direction direction = Direction::Decrypt;
    WrittenFormat format = WrittenFormat::Age; // for an encryption
    Secret secret;
    age::AgeOptions age;
};

struct JobResult {
    // What the engine that ran said, or for a run that ended before one
    // could, the file run's failure in the terms of the engine it would
    // have been.
    std::variant<EncryptStatus, DecryptStatus, age::AgeStatus> status = DecryptCancelled;
    // A .kry met with a password that Windows-1250 cannot hold; nothing ran.
    bool keyUnusable = false;
    FileFailure failure; // which file failed and why, if one did
    bool wrote = false;  // the output holds the run's bytes

    // The output is to be kept: the run went through (or a .kry's whole
    // blocks were read from an incomplete file).
    bool kept() const;
};

JobResult runJob(const Job& job, const RunHooks& hooks = {});
