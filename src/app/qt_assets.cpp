// The Linux program's assets: the Qt resources of zuno_assets.qrc.
#include "app/app_assets.h"

#include "vcl/assets.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside namespaces.
static void initResources() {
    Q_INIT_RESOURCE(zuno_assets);
}

void registerProgramAssets() {
    initResources();
    vcl::setProgramAssets({{":/zuno/zuno.png", ":/zuno/zuno-128.png"},
                           {{"emblem", ":/zuno/emblem.bmp"}, {"about", ":/zuno/about.bmp"}}});
}
