// Properties of the output-name rules on arbitrary byte names: the
// encrypted name is the name plus ".kry"; the decrypted name adds no byte
// of its own but ".dec" (or ".enk.dec") and is cut at the last '.'.
#include "kry/kry_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) {
        abort();
    }
}

bool endsWith(const ByteString& s, const ByteString& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Walks the name from the front, unlike the rule's own search from the back.
ByteString decryptedByHand(const ByteString& name) {
    size_t lastDot = ByteString::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.') {
            lastDot = i;
        }
    }
    const bool usable = lastDot != ByteString::npos && lastDot + 1 < name.size();
    return usable ? name.substr(0, lastDot) + ".dec" : name + ".enk.dec";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteString name(reinterpret_cast<const char*>(data), size);

    const ByteString encrypted = encryptedFileName(name);
    require(encrypted == name + ".kry");
    require(encrypted != name);

    const ByteString decrypted = decryptedFileName(name);
    require(decrypted == decryptedByHand(name));
    require(endsWith(decrypted, ".dec"));
    // No terminator or other byte of its own sneaks in.
    require(std::count(decrypted.begin(), decrypted.end(), '\0') <=
            std::count(name.begin(), name.end(), '\0'));
    require(decrypted.size() <= name.size() + 8);

    // A decrypted name is its own decrypted name, and the encryption of a
    // name decrypts to that name with ".dec".
    require(decryptedFileName(decrypted) == decrypted);
    require(decryptedFileName(encrypted) == name + ".dec");
    return 0;
}
