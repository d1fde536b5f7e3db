// How both fronts make a file name absolute before any output rule sees
// it, so that the window and zuno-cli write the same output for the same
// file: the current folder joined, "." and ".." resolved by the text alone
// (a link is not followed), no trailing separator but the root's. On
// Windows the system's own rule (GetFullPathNameW: the drive's current
// folder for "C:x", "/" taken for "\").
#pragma once

#include "crypto/byte_string.h"

// name itself when it is empty, is not a name the system can take, or the
// current folder cannot be told.
ByteString absoluteName(const ByteString& name);
