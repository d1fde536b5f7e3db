// What the program remembers for its user between runs: the format the
// window encrypts to, the folder of the last chosen file, the public keys
// it encrypts for and the user's identity files. Kept in
// $XDG_CONFIG_HOME/zuno/zuno.ini (~/.config when unset) on Linux and in
// %APPDATA%\ZUNO\zuno.ini on Windows; a missing or damaged file gives the
// defaults, a new user's: age, no folder.
#pragma once

#include "job/written_format.h"
#include "vcl/sysutils.h"

#include <vector>

struct Settings {
    WrittenFormat format = WrittenFormat::Age;
    vcl::String lastFolder;
    std::vector<vcl::String> recipients = {}; // public keys, as the user gave them
    std::vector<vcl::String> identities = {}; // identity files' full names
};

// The settings file's name; "" when the system names no place for it.
vcl::String settingsFileName();
Settings loadSettings();
// Silent: a file that cannot be written keeps what it held.
void saveSettings(const Settings& settings);
