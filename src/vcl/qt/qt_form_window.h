// A form's top-level window: the client widget holds the controls at their
// designed places; closing asks the model, which hides or terminates.
#pragma once

#include "vcl/forms.h"

#include <QMainWindow>

namespace vcl::qt {

class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(TForm& form);

    TForm& form() const { return form_; }
    QWidget* client() const { return client_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TForm& form_;
    QWidget* client_;
};

} // namespace vcl::qt
