/*
 * Joins APPDATA and a fixed path; without APPDATA the name is empty.
 */
#include "ui/settings.h"

using namespace vcl;

String settingsFileName() {
    const String appData = environmentVariable("APPDATA");
    return appData.empty() ? "" : appData + "\\ZUNO\\zuno.ini";
}
