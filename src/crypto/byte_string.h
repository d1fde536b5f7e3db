// A length-counted, growable run of bytes that may hold zero bytes: file
// names, passwords and digests travel between the layers as these.
#pragma once

#include <string>

using ByteString = std::string;
