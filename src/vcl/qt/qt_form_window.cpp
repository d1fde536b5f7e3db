#include "vcl/qt/qt_form_window.h"

#include <QCloseEvent>

namespace vcl::qt {

FormWindow::FormWindow(TForm& form) : form_(form), client_(new QWidget(this)) {
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
}

// The model decides: the main form terminates the program, others hide.
void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    TForm* form = &form_;
    if (Application) {
        Application->deliver([form] { form->Close(); });
    }
}

} // namespace vcl::qt
