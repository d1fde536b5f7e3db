// POSIX only: the checks a name passes before os_file_posix.cpp writes an
// output to it or reads an input from it. Both walk links alike: a link is
// followed only when it is the running user's own (or, for an input in a
// shared sticky folder, the folder owner's), and an output lands as the
// running user's, no more readable than its input.
#pragma once

#include "crypto/byte_string.h"
#include "files/file_failure.h"

#include <cstdint>
#include <optional>

struct OutputTarget {
    ByteString path;        // where the output lands: the name, or the file its link leads to
    bool exists = false;    // a file stands at path and is to be replaced
    uint32_t mode = 0;      // the permission bits the output gets
    FileCause error;        // nothing when it may be written
    int64_t linkOwner = -1; // the uid of a link refused as another's
};

// inputMode: the input's permission bits, where it has any. A new output
// gets them less the umask (0666 less the umask without them); a replaced
// one keeps its own only where they are no wider.
OutputTarget checkOutputTarget(const ByteString& name, std::optional<uint32_t> inputMode);

// Opens an input for reading, following a link in a shared sticky folder
// only as the kernel's rule for such folders would: when it is the user's
// own or the folder owner's. The descriptor, or -1 with error set
// (linkOwner for another's link).
int openInputFile(const ByteString& name, FileCause& error, int64_t& linkOwner);

// The folder a name is in: "." for a bare name, "/" for one at the root.
ByteString folderOf(const ByteString& path);
