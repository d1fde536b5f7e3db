// The checks an output's name passes before anything is written to it, for
// AtomicOutput::open. A link at the name is followed only when it is the
// running user's own, in any folder, and only to the user's own file; the
// output that lands is the running user's and no more readable than its
// input.
#pragma once

#include "crypto/byte_string.h"

#include <cstdint>
#include <optional>
#include <string>

struct OutputTarget {
    ByteString path;        // where the output lands: the name, or the file its link leads to
    bool exists = false;    // a file stands at path and is to be replaced
    uint32_t mode = 0;      // POSIX: the permission bits the output gets
    int error = 0;          // errno, GetLastError() or a FileFailure code; 0 when it may be written
    int64_t linkOwner = -1; // POSIX: the uid of a link refused as another's
};

#ifdef _WIN32
// A reparse point at the name (a symbolic link, a junction) counts as a
// link: followed only when it and the file it leads to are the user's own.
// name is in the wide API's form; the result is where the output lands,
// none with error set (GetLastError() or a FileFailure code) when refused.
std::optional<std::wstring> landingOf(const std::wstring& name, int& error);
#else
// inputMode: the input's permission bits, where it has any. A new output
// gets them less the umask (0666 less the umask without them); a replaced
// one keeps its own only where they are no wider.
OutputTarget checkOutputTarget(const ByteString& name, std::optional<uint32_t> inputMode);
#endif
