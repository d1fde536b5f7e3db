// Every test program that starts the windows keeps the program's settings
// in a folder of its own, made when it starts and removed when it ends:
// never the user's, and under Wine, where APPDATA is the prefix's whatever
// the caller says, not one that other tests share. A test may point it
// elsewhere still.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class PrivateSettingsFolder {
  public:
    PrivateSettingsFolder() {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() /
                  ("zuno-settings-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(folder_);
#ifdef _WIN32
        _wputenv_s(L"APPDATA", folder_.wstring().c_str());
#else
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
#endif
    }
    ~PrivateSettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PrivateSettingsFolder(const PrivateSettingsFolder&) = delete;
    PrivateSettingsFolder& operator=(const PrivateSettingsFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

inline const PrivateSettingsFolder privateSettingsFolder;
