// The program's icon and pictures by name. The program fills this before it
// makes its backend; a backend reads from it what it loads, so the layer
// never knows the program's resource files.
#pragma once

#include "vcl/sysutils.h"

#include <map>
#include <vector>

namespace vcl {

struct ProgramAssets {
    // The window icon, in the backend's own terms: Qt resource paths (one per
    // size) or a Win32 icon resource name.
    std::vector<String> icon;
    // A picture's designed name (TPicture::ResourceName, any case) -> the
    // backend's resource path or name. "NAME@2x" is the same picture at
    // twice its size, for a backend that draws at high dpi.
    std::map<String, String> pictures;
};

void setProgramAssets(ProgramAssets assets);
const ProgramAssets& programAssets();

// The resource for a designed picture name; empty when there is none.
String pictureResource(const String& name);

} // namespace vcl
