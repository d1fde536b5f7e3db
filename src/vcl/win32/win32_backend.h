// The Win32 backend of the form layer: each form becomes a plain window of
// its own class with child controls, made through the ANSI interfaces, and
// the system's open-file dialog and message box serve the layer's dialogs.
// Also the hooks through which the Win32 UI tests drive the real windows.
//
// [x] forms: caption, designed bounds, border style and icons, show/hide,
//     tab order
// [x] controls: button, label, edit (read-only too), list box, memo, bevel,
//     picture; fonts, colours,
//     hints as tooltips
// [x] main menu with shortcuts, access keys, check marks and radio items
// [x] controls: progress bar; disabled controls and menu items; Esc
//     clicks a form's cancel button
// [x] the modal wait of a background run, a form shown modal
// [x] files dropped onto a form that takes them, the cursor saying so
//     while dragging
// [x] open- and save-file dialogs, message box, error box, busy cursor
// [x] the dialog seam: boxes read and closed when unattended, answers
//     given inside the real file dialog
// [ ] other control kinds (the program uses none)
#pragma once

#include "vcl/backend.h"
#include "vcl/menus.h"

#include <map>
#include <memory>
#include <vector>

struct IDropTarget;
struct tagMSG;

namespace vcl::win32 {

class FormWindow;

class Win32Backend : public Backend {
  public:
    Win32Backend();
    ~Win32Backend() override;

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

    // For tests. With the loop left to the caller, run() returns at once
    // and processMessages() dispatches what is queued as the loop would.
    void leaveLoopToCaller(bool leave) { loopLeftToCaller_ = leave; }
    void processMessages();
    // The HWND of a realised form, control or menu bar owner; nullptr if none.
    void* handle(const TComponent& component) const;
    // The command id of a menu item of a realised form; 0 if none.
    unsigned commandId(const TMenuItem& item) const;
    // The OLE drop target of a realised form's window; nullptr if none.
    IDropTarget* dropTarget(const TForm& form) const;

  private:
    FormWindow* windowOf(const TComponent& component) const;
    void* ownerHandle(const TForm* owner) const;
    void dispatch(tagMSG& message);

    std::map<const TForm*, std::unique_ptr<FormWindow>> windows_;
    std::vector<void*> disabledByModal_; // HWNDs
    unsigned long thread_ = 0;           // the windows' thread
    bool oleStarted_ = false;
    bool loopLeftToCaller_ = false;
    bool running_ = false;
    void* cursorBeforeBusy_ = nullptr; // HCURSOR
};

// While the busy cursor is on, the windows keep it over their client areas.
bool busyCursorShown();

} // namespace vcl::win32
