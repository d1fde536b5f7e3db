// The UI suite's fixture: a started program, a temporary folder for its
// files, and the steps a user takes.
#pragma once

#include "ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The variable that names the settings' base folder on this system.
#ifdef _WIN32
inline constexpr const char* kConfigVariable = "APPDATA";
#else
inline constexpr const char* kConfigVariable = "XDG_CONFIG_HOME";
#endif

class UiSuite : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Where the program keeps its settings in this test, within folder.
    static std::string settingsName();

    // Chooses a file of the temporary folder with "&Procházet ...".
    void choose(const std::string& name);
    void passwords(const std::string& password, const std::string& confirmation);
    // The legacy format from the Soubor menu; the program remembers it.
    void chooseKry();
    // Exactly one box since start(), owned by the main window with the
    // error icon.
    void expectOnlyMessage(const std::string& text, const std::string& caption);

    std::unique_ptr<UiDriver> ui;
    std::filesystem::path folder;
};

// Whether a key message's last line names the file, whole or, when long,
// by its first folder and its last parts around an ellipsis; after is what
// follows the name (a bad line's ":2").
bool namesFile(const std::string& text, const std::string& fileName, const std::string& after = "");

// Hex of the 16 header bytes of a .kry file.
std::string headerHex(const std::string& kry);
// Hex of the MD5 digest of bytes.
std::string md5Hex(const std::string& bytes);
