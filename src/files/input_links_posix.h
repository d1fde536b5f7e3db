// POSIX only: the check an input's name passes in InputFile::open, beside
// the output's (output_target_posix.cpp holds both, as they walk links alike).
#pragma once

#include "crypto/byte_string.h"

#include <cstdint>

// Opens an input for reading, following a link in a shared sticky folder
// only as the kernel's rule for such folders would: when it is the user's
// own or the folder owner's. The descriptor, or -1 with error set (errno or
// a FileFailure code; linkOwner for another's link).
int openInputFile(const ByteString& name, int& error, int64_t& linkOwner);
