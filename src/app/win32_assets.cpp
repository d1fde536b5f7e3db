// The Windows program's assets: the resources of zuno.rc, by name.
#include "app_assets.h"

#include "assets.h"
#include "resource.h"

void registerProgramAssets() {
    vcl::setProgramAssets(
        {{ZUNO_MAIN_ICON}, {{"emblem", ZUNO_EMBLEM_BITMAP}, {"about", ZUNO_ABOUT_BITMAP}}});
}
