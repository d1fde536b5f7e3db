// Keys and the plain models (byte-wise cipher, text-mode rules) that the
// engine tests compare the engines' files with.
#pragma once

#include "crypto/byte_string.h"
#include "support/reference_model.h"

inline const ByteString kKey = "\x2b\x7e\x15\x16\x28\xae\xd2\xa6\xab\xf7\x15\x88\x09\xcf\x4f\x3c";
inline const ByteString kZeroKey("\x00\x11\x00\x22\x00\x33\x00\x44\x00\x55\x00\x66\x00\x77\x00\x88",
                                 16);

using model::encryptStatus;
using model::kryCanHold;
using model::kryOf;
using model::readerText;
using model::textRead;
using model::textWrite;
