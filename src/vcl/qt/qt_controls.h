// The widgets of a form's controls: makeControl() chooses by the control's
// kind once, and the ControlWidget it gives follows the model's changes at
// the designed pixel place.
#pragma once

#include "vcl/controls.h"
#include "vcl/forms.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

namespace vcl::qt {

class ControlWidget {
  public:
    virtual ~ControlWidget() = default;
    ControlWidget(const ControlWidget&) = delete;
    ControlWidget& operator=(const ControlWidget&) = delete;

    TControl& control() const { return control_; }
    // nullptr once Qt has deleted it with its window.
    QWidget* widget() const { return widget_; }

    // A property changed; the tab order is the form window's.
    void changed(Prop property);
    // At its designed place; a control that sizes itself takes its size.
    void place();

  protected:
    ControlWidget(TControl& control, QWidget* widget);
    // The caption, text, position, items, selection or read-only changed.
    virtual void showText() {}
    // The designed size unless the control sizes itself.
    virtual QSize size() const;

  private:
    TControl& control_;
    QPointer<QWidget> widget_;
};

// The widget of a control, child of client, built from its designed state,
// placed and shown as designed; nullptr for a kind with none.
std::unique_ptr<ControlWidget> makeControl(TControl& control, QWidget* client);

// The form's client area as designed; a size given for the whole window
// loses the frame of a classic Windows window of that border.
QSize clientSize(const TForm& form);

} // namespace vcl::qt
