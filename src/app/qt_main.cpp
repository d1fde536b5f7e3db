// The Linux program: the form layer realised with Qt 6 Widgets, running the
// program's start-up. Qt takes its own options (-platform, -style, ...);
// what is left is the program's command line.
#include "app/app_assets.h"
#include "app/program_info.h"
#include "ui/Project1.h"
#include "vcl/qt/qt_backend.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Before Qt, which would need a display for them.
    if (const auto info = programInfo(argc > 1 ? argv[1] : "")) {
        std::fputs(info->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    QApplication application(argc, argv);
    vcl::setCommandLine({argv, argv + argc});
    registerProgramAssets();
    int result = 0;
    {
        vcl::qt::QtBackend backend;
        vcl::setBackend(&backend);
        result = zunoMain();
        vcl::setBackend(nullptr);
    }
    return result;
}
