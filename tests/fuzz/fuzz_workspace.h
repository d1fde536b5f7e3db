// A scratch folder per fuzzing process and the file helpers the engine
// targets share; a failed check aborts, which libFuzzer reports.
#pragma once

#include "crypto/byte_string.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

inline void require(bool holds) {
    if (!holds) {
        abort();
    }
}

// Removed when the process ends normally.
class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "zuno-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        dir = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

inline void writeFile(const fs::path& path, const ByteString& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    require(out.good());
}

inline ByteString readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteString(std::istreambuf_iterator<char>(in), {});
}

inline size_t entriesIn(const fs::path& dir) {
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// What an engine run must leave in place of an output it does not write.
inline const ByteString kPrevious = "an older output\r\n";

} // namespace fuzz
