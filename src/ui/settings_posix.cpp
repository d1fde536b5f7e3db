#include "ui/settings.h"

using namespace vcl;

String settingsFileName() {
    String folder = environmentVariable("XDG_CONFIG_HOME");
    // The base directory rules ignore a relative one.
    if (folder.empty() || folder[0] != '/') {
        const String home = environmentVariable("HOME");
        if (home.empty()) {
            return "";
        }
        folder = home + "/.config";
    }
    return folder + "/zuno/zuno.ini";
}
