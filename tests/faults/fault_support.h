// Scratch folders, file helpers and a mounted tmpfs for the fault tests.
// Every fault test ends by checking that the older output is intact and
// that no temporary file of the engine stayed behind.
#pragma once

#include "crypto/byte_string.h"
#include "crypto/md5.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/mount.h>

namespace faults {

namespace fs = std::filesystem;

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "zuno-faults-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder: " << strerror(errno);
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

inline void writeFile(const fs::path& path, const ByteString& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline ByteString readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteString(std::istreambuf_iterator<char>(in), {});
}

// A file's bytes compared with the expected ones; a failure tells the sizes
// and the first difference instead of printing megabytes.
inline testing::AssertionResult fileHolds(const fs::path& path, const ByteString& expected) {
    const ByteString actual = readFile(path);
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    return testing::AssertionFailure()
           << path << " holds " << actual.size() << " bytes, " << expected.size()
           << " expected, first difference at " << at;
}

// The names of a folder, to show what a run left in it.
inline std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The engine's temporary files are named <target>.zuno-tmp-XXXXXX.
inline bool isTemporary(const std::string& name) {
    return name.find(".zuno-tmp-") != std::string::npos;
}

inline ByteString keyOf(const char* password) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(password), int32_t(strlen(password)), digest);
    return ByteString(reinterpret_cast<const char*>(digest), sizeof digest);
}

// Lines of printable text with CR LF ends, of exactly size bytes.
inline ByteString sampleText(size_t size) {
    ByteString text;
    text.reserve(size);
    for (size_t line = 0; text.size() < size; ++line) {
        text += "line " + std::to_string(line) + ": Příliš žluťoučký kůň\r\n";
    }
    text.resize(size);
    return text;
}

// A tmpfs mounted over a fresh folder for one test; needs root (CI is).
class Tmpfs {
  public:
    Tmpfs(const fs::path& at, const std::string& options) : at_(at) {
        fs::create_directory(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = std::string("cannot mount a tmpfs (needs root and mount permission): ") +
                   strerror(errno);
        }
    }
    ~Tmpfs() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const fs::path& path() const { return at_; }

    bool remountReadOnly() {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace faults
