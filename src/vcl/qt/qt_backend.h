// The Qt 6 Widgets backend of the form layer: each form a top-level
// window, each control a widget at its designed pixel place, the menu bar,
// the open-file dialog and the message boxes. Needs a QApplication.
//
// [x] forms: caption, designed bounds, border style and icons, show/hide,
//     tab order
// [x] controls: button, label, edit, memo, bevel, picture; fonts, colours,
//     hints as tooltips
// [x] main menu with shortcuts, access keys
// [x] open-file dialog, message box, error box, busy cursor
// [ ] other control kinds (the program uses none)
#pragma once

#include "vcl/backend.h"
#include "vcl/forms.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <unordered_map>

class QFileDialog;
class QMainWindow;
class QMessageBox;
class QObject;
class QTranslator;
class QWidget;

namespace vcl::qt {

class FormWindow;

// Called once a modal box or file dialog is on screen, to answer it as the
// user would (tests). The dialog is non-native while a hook is set.
struct ModalHooks {
    std::function<void(QMessageBox&)> messageBox;
    std::function<void(QFileDialog&)> fileDialog;
};

// Dynamic properties on every message box, for whoever reads it back.
inline constexpr const char* kOwnerProperty = "zunoOwner";       // form name, "" for none
inline constexpr const char* kErrorBoxProperty = "zunoErrorBox"; // the exception box

class QtBackend : public Backend {
  public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    void realise(TForm& form) override;
    void release(TComponent& component) override;
    void changed(TComponent& component, Prop property) override;
    void run(TApplication& application) override;
    void terminate() override;
    bool executeOpenDialog(TOpenDialog& dialog, const TForm* owner) override;
    void messageBox(const TForm* owner, const String& text, const String& caption,
                    unsigned flags) override;
    void errorBox(const String& text, const String& caption) override;
    void setBusy(bool busy) override;

    // The window of a realised form, or nullptr.
    QMainWindow* window(const TForm& form) const;
    // The widget (or, for a menu item, the QAction) realising a component.
    QObject* object(const TComponent& component) const;

    // run() returns once the main window is shown and the caller processes
    // the events (tests); terminate() then only hides the windows.
    void leaveLoopToCaller(bool leave) { loopLeftToCaller_ = leave; }
    void setModalHooks(ModalHooks hooks) { hooks_ = std::move(hooks); }

  private:
    void placeWindow(const TForm& form);
    void showWindow(const TForm& form);
    void applyTabOrder(const TForm& form);
    void updateControl(TControl& control, Prop property);
    QWidget* boxParent(const TForm* owner) const;
    void execBox(QMessageBox& box);

    std::unordered_map<const TComponent*, QPointer<QObject>> objects_;
    std::unordered_map<const TForm*, FormWindow*> windows_;
    ModalHooks hooks_;
    std::unique_ptr<QTranslator> qtTexts_;
    bool loopLeftToCaller_ = false;
};

} // namespace vcl::qt
