// The opening that every run between two named files shares, whatever it
// makes of the bytes: the input, then the check that the output is not the
// input, then the output's temporary file beside its name.
#pragma once

#include "crypto/byte_string.h"
#include "engine/file_failure.h"

class InputFile;
class AtomicOutput;

// Nothing when both ends are open; else the end that failed and why.
FileFailure openRun(InputFile& input, const ByteString& inName, AtomicOutput& output,
                    const ByteString& outName);
