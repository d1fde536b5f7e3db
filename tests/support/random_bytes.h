// The same pseudo-random bytes for a seed, for files that must not be text.
#pragma once

#include <random>
#include <string>

inline std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = char(engine());
    }
    return bytes;
}
