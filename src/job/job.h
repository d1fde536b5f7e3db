// One job: what either front asks of an engine. The input and output ends,
// the direction, the format an encryption writes, and its keys; the format
// of an input to decrypt is told once, inside the run, by its open input's
// first bytes, never by its name.
#pragma once

#include "age/age_file.h"
#include "age/recipient.h"
#include "files/file_failure.h"
#include "files/file_run.h"
#include "files/os_file.h"
#include "files/run_hooks.h"
#include "job/run_status.h"
#include "job/secret.h"
#include "job/upgrade.h"
#include "job/written_format.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"

#include <cstdint>
#include <optional>

enum class Direction : uint8_t { Encrypt, Decrypt, Upgrade };

struct Job {
    RunEnds ends;
    Direction direction = Direction::Decrypt;
    WrittenFormat format = WrittenFormat::Age; // for an encryption
    // The caller's, which outlive the run: the typed password's secret,
    // or the recipients to encrypt (or upgrade) for, or the identities
    // that decrypt instead of it.
    const Secret* secret = nullptr;
    const age::Recipients* recipients = nullptr;
    const age::Identities* identities = nullptr;
    age::AgeOptions age;
};

struct JobResult {
    // What the engine that ran said, or how the file run ended before it.
    RunStatus status = RunStatus::Cancelled;
    FileRunResult::Stage stage = FileRunResult::Cancelled;
    FileFailure failure; // which file failed and why, if one did
    bool wrote = false;  // the output holds the run's bytes
    // The file the input's name led to, once it was open.
    std::optional<FileIdentity> input;
    UpgradeCheck check; // an upgrade's, for reading its age file back

    // The output is to be kept: the run went through (or a .kry's whole
    // blocks were read from an incomplete file).
    bool kept() const;
};

JobResult runJob(const Job& job, const RunHooks& hooks = {});
