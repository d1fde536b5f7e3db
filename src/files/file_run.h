// The one way a job runs, whatever its engine makes of the bytes: the
// input opened once (a file or standard input), the output opened once (a
// file through its temporary file, standard output, or the caller's own
// sink), the engine's transform between them, then the output committed
// or dropped. The transform tells the format from the open input's first
// bytes (InputFile::lookAhead), so nothing is opened twice.
#pragma once

#include "crypto/byte_string.h"
#include "files/byte_io.h"
#include "files/file_failure.h"
#include "files/run_hooks.h"

#include <cstdint>
#include <functional>

class InputFile;

struct RunEnds {
    ByteString input; // a file's name, unless standardInput
    bool standardInput = false;
    ByteString output; // a file's name, replaced only by a kept run
    bool standardOutput = false;
    // Instead of any output: the caller's own sink (memory, for a viewer).
    ByteSink* sink = nullptr;
};

// How a transform ended, as far as the run must know: whether the output
// is kept, and which end a failure blames.
enum class RunEnd : uint8_t { Keep, Drop, InputFailed, OutputFailed };

struct FileRunResult {
    enum Stage : uint8_t {
        Cancelled,    // asked to stop before anything was opened
        OpenFailed,   // failure tells which end
        Ran,          // end tells how the transform ended
        CommitFailed, // a kept output could not take its name
    };
    Stage stage = Cancelled;
    RunEnd end = RunEnd::Drop;
    FileFailure failure; // the end that failed and why, if one did
    // The output holds the run's bytes: committed, taken by the caller's
    // sink, or standard output written to at all.
    bool wrote = false;
};

using RunTransform = std::function<RunEnd(InputFile& input, ByteSink& sink)>;

FileRunResult runFile(const RunEnds& ends, const RunHooks& hooks, const RunTransform& transform);

// What the run needs of one engine's status type; each engine
// specialises it beside its enum.
template <class Status> struct RunStatuses;

// runFile for one engine's transform, ending in that engine's status.
template <class Status, class Transform>
Status runEngine(const RunEnds& ends, const RunHooks& hooks, FileFailure& failure,
                 Transform&& transform) {
    using S = RunStatuses<Status>;
    Status status = S::kCancelled;
    const FileRunResult run = runFile(ends, hooks, [&](InputFile& input, ByteSink& sink) {
        status = transform(input, sink);
        return S::endOf(status);
    });
    failure = run.failure;
    switch (run.stage) {
    case FileRunResult::Cancelled:
        return S::kCancelled;
    case FileRunResult::OpenFailed:
        return S::kCannotOpen;
    case FileRunResult::CommitFailed:
        return S::kWriteFailed;
    case FileRunResult::Ran:
        break;
    }
    return status;
}
