#include "engine/open_run.h"

#include "engine/os_file.h"

FileFailure openRun(InputFile& input, const ByteString& inName, AtomicOutput& output,
                    const ByteString& outName) {
    if (!input.open(inName)) {
        return {FileFailure::Input, input.error()};
    }
    // Writing over the input would destroy the very file being read: a
    // name.kry that links to name would have the text replaced by its
    // encryption.
    if (sameFile(outName, inName)) {
        return {FileFailure::OutputIsInput, 0};
    }
    if (!output.open(outName, &input)) {
        return {FileFailure::Output, output.error()};
    }
    return {};
}
