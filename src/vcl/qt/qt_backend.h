// The Qt 6 Widgets backend of the form layer: each form a top-level
// window, each control a widget at its designed pixel place, the menu bar,
// the file dialogs and the message boxes. Needs a QApplication.
//
// [x] forms: caption, designed bounds, border style and icons, show/hide,
//     tab order
// [x] controls: button, label, edit (read-only too), list box, memo, bevel,
//     picture; fonts, colours, hints as tooltips
// [x] main menu with shortcuts, access keys, check marks and radio items
// [x] controls: progress bar; disabled controls and menu items; Esc
//     clicks a form's cancel button
// [x] the modal wait of a background run, a form shown modal
// [x] files dropped onto a form that takes them, the cursor saying so
//     while dragging
// [x] open- and save-file dialogs, message box, error box, busy cursor; the dialog
//     seam: boxes noted as shown and closed when unattended, file dialogs
//     answered inside the real dialog
// [ ] other control kinds (the program uses none)
#pragma once

#include "vcl/backend.h"
#include "vcl/forms.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <unordered_map>
#include <vector>

class QMainWindow;
class QObject;
class QTranslator;

namespace vcl::qt {

class FormWindow;

// Finds the form window of a component and forwards to it; the dialogs
// open over their owner's window.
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
    bool executeSaveDialog(TSaveDialog& dialog, const TForm* owner) override;
    void messageBox(const TForm* owner, const String& text, const String& caption,
                    unsigned flags) override;
    void errorBox(const String& text, const String& caption) override;
    void setBusy(bool busy) override;
    void waitModal(const std::function<bool()>& done, const std::function<void()>& tick,
                   int tickMs) override;
    void wake() override;
    void setModal(TForm& form, bool modal) override;

    // The window of a realised form, or nullptr.
    QMainWindow* window(const TForm& form) const;
    // The widget (or, for a menu item, the QAction) realising a component.
    QObject* object(const TComponent& component) const;

    // run() returns once the main window is shown and the caller processes
    // the events (tests); terminate() then only hides the windows.
    void leaveLoopToCaller(bool leave) { loopLeftToCaller_ = leave; }

  private:
    // The window of the form that the component belongs to, or nullptr.
    FormWindow* windowOf(const TComponent& component) const;
    QWidget* boxParent(const TForm* owner) const;

    std::unordered_map<const TForm*, std::unique_ptr<FormWindow>> windows_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::vector<QPointer<QWidget>> disabledByModal_;
    bool loopLeftToCaller_ = false;
};

} // namespace vcl::qt
