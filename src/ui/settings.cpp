/*
 * Loads and saves the user's settings as an ini file whose name settingsFileName gives for each
 * platform. One section holds the format and the folder, and each list has a section of its own
 * with numbered keys. Loading and saving must agree on the names and the numbering. An empty file
 * name makes loading return the defaults and saving do nothing.
 */
#include "ui/settings.h"

#include "vcl/inifiles.h"

#include <string>

using namespace vcl;

namespace {
// These strings are the file's own names: changing one makes the values users have saved under it
// unreadable.
const char* const kSection = "ZUNO";
const char* const kFormatKey = "Format";
const char* const kFolderKey = "LastFolder";
const char* const kRecipients = "Recipients";
const char* const kIdentities = "Identities";
const char* const kKry = "kry";
const char* const kAge = "age";
const char* const kKeys = "keys";

const char* formatName(WrittenFormat format) {
    switch (format) {
    case WrittenFormat::Age:
        return kAge;
    case WrittenFormat::Keys:
        return kKeys;
    case WrittenFormat::Kry:
        break;
    }
    // Reached by Kry and by a value outside the enum, so a name is returned in every case.
    return kKry;
}

// Keys 1, 2, ... up to the first missing or empty one.
std::vector<String> listOf(const TIniFile& file, const char* section) {
    std::vector<String> list;
    for (int key = 1;; ++key) {
        // A gap ends the list: with keys 1, 2 and 4 only the first two are read.
        String value = file.ReadString(section, std::to_string(key), "");
        if (value.empty()) {
            return list;
        }
        list.push_back(std::move(value));
    }
}

void writeList(TIniFile& file, const char* section, const std::vector<String>& list) {
    // Without this a list cut from three entries to two would leave the old key 3, and listOf
    // would read it back.
    file.EraseSection(section);
    for (size_t at = 0; at < list.size(); ++at) {
        // Numbering starts at 1 as listOf expects; an empty entry would end the list there on
        // loading.
        file.WriteString(section, std::to_string(at + 1), list[at]);
    }
}
} // namespace

Settings loadSettings() {
    Settings settings;
    const String fileName = settingsFileName();
    if (fileName.empty()) {
        return settings;
    }
    const TIniFile file(fileName);
    // Anything but the known names keeps the default.
    const String format = file.ReadString(kSection, kFormatKey, kAge);
    // Age needs no branch, being the default in Settings.
    if (format == kKry) {
        settings.format = WrittenFormat::Kry;
    } else if (format == kKeys) {
        settings.format = WrittenFormat::Keys;
    }
    settings.lastFolder = file.ReadString(kSection, kFolderKey, "");
    settings.recipients = listOf(file, kRecipients);
    settings.identities = listOf(file, kIdentities);
    return settings;
}

void saveSettings(const Settings& settings) {
    const String fileName = settingsFileName();
    if (fileName.empty()) {
        return;
    }
    TIniFile file(fileName);
    file.WriteString(kSection, kFormatKey, formatName(settings.format));
    file.WriteString(kSection, kFolderKey, settings.lastFolder);
    writeList(file, kRecipients, settings.recipients);
    writeList(file, kIdentities, settings.identities);
}
