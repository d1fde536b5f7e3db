// A fresh folder per test, removed with everything in it afterwards, and
// small helpers to put bytes into files and get them back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

// The constructor claims a new directory under the system's temporary folder and the destructor
// deletes it, so a TempDir must outlive the use of the paths that operator/ gives out. Those paths
// are plain strings, and the free functions below take them to fill, read, look for or
// write-protect a file.
class TempDir {
  public:
    TempDir() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("zuno-test-" + std::to_string(random()) + std::to_string(random()));
            std::error_code error;
            // False when the name is already taken as well as on an error, so an existing folder
            // is not adopted and another name is drawn.
            if (std::filesystem::create_directory(path_, error)) {
                return;
            }
        }
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    ~TempDir() {
        std::error_code ignored;
        // A test may have taken the folder's write permission away, and its entries could then not
        // be deleted.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Names in the folder, to show that no temporary file was left behind.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline void makeReadOnly(const std::string& path) {
    using std::filesystem::perms;
    // The given permissions replace the old ones, so the write bits go.
    std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
}
