#include "files/file_run.h"

#include "files/os_file.h"

namespace {

// The input, then the check that the output is not the input, then the
// output's temporary file beside its name.
FileFailure openEnds(const RunEnds& ends, InputFile& input, AtomicOutput& output) {
    if (!(ends.standardInput ? input.openStandardInput() : input.open(ends.input))) {
        return {FileFailure::Input, input.error(), input.linkOwner()};
    }
    if (ends.sink != nullptr || ends.standardOutput) {
        return {};
    }
    // Writing over the input would destroy the very file being read: a
    // name.kry that links to name would have the text replaced by its
    // encryption.
    if (!ends.standardInput && sameFile(ends.output, ends.input)) {
        return {FileFailure::OutputIsInput, {}};
    }
    if (!output.open(ends.output, &input)) {
        return {FileFailure::Output, output.error(), output.linkOwner()};
    }
    return {};
}

} // namespace

FileRunResult runFile(const RunEnds& ends, const RunHooks& hooks, const RunTransform& transform) {
    FileRunResult result;
    if (hooks.cancelled()) {
        return result;
    }
    InputFile input;
    AtomicOutput file; // its temporary file goes with it unless committed
    StandardOutput standardOutput;
    result.failure = openEnds(ends, input, file);
    if (result.failure) {
        result.stage = FileRunResult::OpenFailed;
        return result;
    }
    const bool toFile = ends.sink == nullptr && !ends.standardOutput;
    ByteSink& sink = ends.sink != nullptr ? *ends.sink
                     : toFile             ? static_cast<ByteSink&>(file)
                                          : standardOutput;
    result.stage = FileRunResult::Ran;
    result.end = transform(input, sink);
    input.close();
    const FileCause sinkError = toFile                ? file.error()
                                : ends.standardOutput ? standardOutput.error()
                                                      : FileCause{};
    switch (result.end) {
    case RunEnd::Keep:
        if (toFile && !file.commit()) {
            result.stage = FileRunResult::CommitFailed;
            result.failure = {FileFailure::Output, file.error()};
        }
        result.wrote = result.stage == FileRunResult::Ran;
        break;
    case RunEnd::Drop:
        break;
    case RunEnd::InputFailed:
        result.failure = {FileFailure::Input, input.error()};
        break;
    case RunEnd::OutputFailed:
        result.failure = {FileFailure::Output, sinkError};
        break;
    }
    // Standard output has taken whatever came, whole or not.
    result.wrote = result.wrote || ends.standardOutput;
    return result;
}
