// The Windows program's assets: the resources of zuno.rc, by name.
#include "app/app_assets.h"

#include "app/resource.h"
#include "vcl/assets.h"

void registerProgramAssets() {
    vcl::setProgramAssets({{ZUNO_MAIN_ICON},
                           {{"emblem", ZUNO_EMBLEM_BITMAP},
                            {"emblem@2x", ZUNO_EMBLEM_BITMAP_2X},
                            {"about", ZUNO_ABOUT_BITMAP},
                            {"about@2x", ZUNO_ABOUT_BITMAP_2X}}});
}
