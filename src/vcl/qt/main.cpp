// The Linux program: the form layer realised with Qt 6 Widgets, running the
// program's start-up. It reads no options of its own.
#include "Project1.h"
#include "qt_backend.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int result = 0;
    {
        vcl::qt::QtBackend backend;
        vcl::setBackend(&backend);
        result = zunoMain();
        vcl::setBackend(nullptr);
    }
    return result;
}
