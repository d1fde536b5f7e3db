// A form's top-level window. It builds its controls and menu bar from the
// model, owns them and follows the model's changes to them; the client
// widget holds the controls at their designed places. Closing asks the
// model, which hides or terminates.
#pragma once

#include "vcl/forms.h"
#include "vcl/qt/qt_controls.h"
#include "vcl/qt/qt_menu.h"

#include <QMainWindow>

#include <memory>
#include <unordered_map>

namespace vcl::qt {

class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(TForm& form);
    ~FormWindow() override;

    TForm& form() const { return form_; }
    // The widget (for a menu item the QAction) of a component of this form;
    // the window itself for the form; nullptr if none.
    QObject* object(const TComponent& component);

    // A property of the form or of one of its components changed.
    void changed(TComponent& component, Prop property);
    // The component is about to go; the form's window goes with its owner.
    void release(const TComponent& component);
    // Shows, raises and activates the window.
    void present();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc clicks the form's cancel button, if it has one.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void takeDrops();
    void formChanged(Prop property);
    void place();
    void applyTabOrder();

    TForm& form_;
    QWidget* client_;
    std::unique_ptr<MenuBar> menu_;
    std::unordered_map<const TComponent*, std::unique_ptr<ControlWidget>> controls_;
};

} // namespace vcl::qt
