/*
 * Decodes and encodes SSH wire values. The reads all come down to bytes(), which returns views
 * into the caller's buffer, so that buffer must outlive them.
 */
#include "age/ssh_wire.h"

namespace age {

std::string_view WireReader::bytes(size_t n) {
    if (!ok_ || rest_.size() < n) {
        ok_ = false;
        // Dropping the rest keeps a parser from going on with misaligned data.
        rest_ = {};
        return {};
    }
    std::string_view out = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return out;
}

uint32_t WireReader::u32() {
    std::string_view b = bytes(4);
    if (b.size() != 4) {
        return 0;
    }
    uint32_t value = 0;
    for (char c : b) {
        // The cast keeps bytes from 0x80 up from being sign-extended over the higher bits.
        value = value << 8 | uint8_t(c);
    }
    return value;
}

std::string_view WireReader::string() {
    const uint32_t size = u32();
    return bytes(size);
}

std::string_view WireReader::mpint() {
    std::string_view value = string();
    if (!value.empty() && (uint8_t(value[0]) & 0x80) != 0) {
        ok_ = false;
        return {};
    }
    while (!value.empty() && value[0] == 0) {
        value.remove_prefix(1);
    }
    return value;
}

void putU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(char(value >> shift));
    }
}

void putString(std::string& out, std::string_view value) {
    putU32(out, uint32_t(value.size()));
    out.append(value);
}

void putMpint(std::string& out, std::string_view value) {
    // A set top bit would read as negative, so 0x80 is written as length 2, then 00 80.
    const bool pad = !value.empty() && (uint8_t(value[0]) & 0x80) != 0;
    putU32(out, uint32_t(value.size() + (pad ? 1 : 0)));
    if (pad) {
        out.push_back('\0');
    }
    out.append(value);
}

} // namespace age
