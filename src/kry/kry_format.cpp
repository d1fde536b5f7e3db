/*
 * Builds output names from the name's bytes alone: "a.b.kry" gives "a.b.dec", and "a." gives
 * "a..enk.dec".
 */
#include "kry/kry_format.h"

ByteString encryptedFileName(const ByteString& name) {
    return name + ".kry";
}

ByteString decryptedFileName(const ByteString& name) {
    const size_t dot = name.rfind('.');
    if (dot == ByteString::npos || dot + 1 == name.size()) {
        return name + ".enk.dec";
    }
    return name.substr(0, dot) + ".dec";
}
