// The window's encryption of one file, timed: the program starts on real
// Qt widgets (offscreen unless QT_QPA_PLATFORM says otherwise) with FILE
// chosen, .kry chosen in Soubor, the password typed twice, and "Šifrování"
// clicked. Prints the seconds from the click until the handler has
// returned, the output written; exit 1 when the window showed a message
// instead.
//
//   zuno_window_encrypt FILE PASSWORD
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "vcl/dialog_seam.h"
#include "vcl/qt/qt_backend.h"

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace vcl;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zuno_window_encrypt FILE PASSWORD\n");
        return 64;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    qt::QtBackend backend;
    backend.leaveLoopToCaller(true);
    setBackend(&backend);
    DialogSeam::setUnattended(true);
    setCommandLine({"zuno", argv[1]});
    zunoMain();
    // The .kry that zuno-cli writes beside it, chosen as a user would.
    Form1->ifrovatdoformtukryprostarverzeslabochrana1->Click();
    Form1->PasswordEdit->Text.store(argv[2]);
    Form1->ConfirmEdit->Text.store(argv[2]);
    QApplication::processEvents();

    auto* encrypt = qobject_cast<QPushButton*>(backend.object(*Form1->EncryptBtn));
    const auto clicked = std::chrono::steady_clock::now();
    encrypt->click();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - clicked;
    const bool told = !DialogSeam::boxes().empty();
    Application->reset();
    setBackend(nullptr);
    if (told) {
        std::fprintf(stderr, "zuno_window_encrypt: the window showed a message\n");
        return 1;
    }
    std::printf("%.4f\n", took.count());
    return 0;
}
