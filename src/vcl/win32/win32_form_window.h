// One form as a Win32 window of its own class ("T" + the form's name). It
// owns its child controls, menu bar, tooltips, fonts and drop target. The
// window procedure finds this object in GWLP_USERDATA and forwards to one
// onX() per message.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/forms.h"
#include "vcl/win32/win32_controls.h"
#include "vcl/win32/win32_dpi.h"
#include "vcl/win32/win32_drop_target.h"
#include "vcl/win32/win32_menu.h"

#include <memory>
#include <vector>

namespace vcl::win32 {

class FormWindow {
  public:
    explicit FormWindow(TForm& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    TForm& form() const { return form_; }
    HACCEL accelerators() const { return menu_ ? menu_->accelerators() : nullptr; }
    // The control's window, or the form's for the form; nullptr if none.
    HWND handleOf(const TComponent& component) const;
    unsigned commandId(const TMenuItem& item) const { return menu_ ? menu_->id(item) : 0; }
    // The target registered for drags over the window; nullptr if none.
    IDropTarget* dropTarget() const { return dropTarget_; }

    void changed(TComponent& component, Prop property);
    void releaseControl(const TComponent& component);

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(WPARAM wParam, LPARAM lParam);
    LRESULT onCtlColorStatic(HDC dc, HWND control);
    void onClose();
    void onDropFiles(HDROP drop);
    void onActivate(WPARAM wParam);
    void onNextControl(WPARAM wParam, LPARAM lParam);
    LRESULT onMenuChar(WPARAM wParam, LPARAM lParam);
    void onDpiChanged(WPARAM wParam, LPARAM lParam);

    void createWindow();
    void registerDropTarget();
    SIZE windowSize(int dpi) const;
    void placeWindow();
    void fitClientArea();
    void formChanged(Prop property);
    void addTooltip(const ChildControl& control);
    void updateTooltip(const ChildControl& control);
    void scaleTooltip();
    HFONT font(const TFont& wanted);
    ChildControl* child(const TComponent& component) const;
    ChildControl* childById(unsigned id) const;
    ChildControl* childByWindow(HWND window) const;

    TForm& form_;
    HWND hwnd_ = nullptr;
    int dpi_ = designDpi; // the window's
    std::unique_ptr<MenuBar> menu_;
    std::vector<std::pair<TFont, HFONT>> fonts_;
    ChildControls controls_;
    HWND tooltip_ = nullptr;
    HFONT tooltipFont_ = nullptr; // only at a dpi other than the system's
    HWND lastFocus_ = nullptr;
    DropTarget* dropTarget_ = nullptr; // one reference held
};

} // namespace vcl::win32
