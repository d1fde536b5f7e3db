#include "ui/settings.h"

#include "vcl/inifiles.h"

using namespace vcl;

namespace {
const char* const kSection = "ZUNO";
const char* const kFormatKey = "Format";
const char* const kFolderKey = "LastFolder";
const char* const kKry = "kry";
const char* const kAge = "age";
} // namespace

Settings loadSettings() {
    Settings settings;
    const String fileName = settingsFileName();
    if (fileName.empty()) {
        return settings;
    }
    const TIniFile file(fileName);
    // Anything but the two known names keeps the default.
    if (file.ReadString(kSection, kFormatKey, kAge) == kKry) {
        settings.format = WrittenFormat::Kry;
    }
    settings.lastFolder = file.ReadString(kSection, kFolderKey, "");
    return settings;
}

void saveSettings(const Settings& settings) {
    const String fileName = settingsFileName();
    if (fileName.empty()) {
        return;
    }
    TIniFile file(fileName);
    file.WriteString(kSection, kFormatKey, settings.format == WrittenFormat::Age ? kAge : kKry);
    file.WriteString(kSection, kFolderKey, settings.lastFolder);
}
