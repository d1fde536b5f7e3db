// A form's child control as a Win32 window: made from the model's control,
// changed when the model changes, and giving the user's actions back to
// it. The kind of control is chosen once, in ChildControl::make; what each
// kind does differently lives in its own class there.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl::win32 {

class ChildControl {
  public:
    // The control's window in parent, numbered id, in font; throws
    // Exception when the system cannot create it.
    static std::unique_ptr<ChildControl> make(TControl& control, HWND parent, unsigned id,
                                              HFONT font);
    virtual ~ChildControl() = default; // the window goes with its parent
    ChildControl(const ChildControl&) = delete;
    ChildControl& operator=(const ChildControl&) = delete;

    TControl& control() const { return control_; }
    HWND hwnd() const { return hwnd_; }
    unsigned id() const { return id_; }

    // Enter and access keys press buttons only.
    virtual bool isButton() const { return false; }
    // Esc presses it (a button's Cancel).
    virtual bool isCancel() const { return false; }
    // Drawn below the others, as it only draws lines and would hide them.
    virtual bool isBackdrop() const { return false; }
    // The user pressed it (a button's OnClick).
    virtual void click() {}
    // A WM_COMMAND notification from the window.
    virtual void notified(unsigned code) { (void)code; }
    // The user's edits to the model (a memo's, when it loses focus or its
    // form hides).
    virtual void storeEdits() {}
    // The model changed the property; hints are the form's tooltip's.
    void changed(Prop property);
    // The form went to another dpi: the designed bounds and a font made for
    // it.
    void rescale(int dpi, HFONT font);

  protected:
    struct Native {
        const wchar_t* className;
        DWORD style;
        DWORD exStyle;
        std::wstring text;
    };
    ChildControl(TControl& control, const Native& native, HWND parent, unsigned id, HFONT font);

    HFONT font() const { return font_; }
    // Made at the parent's dpi; the model's bounds are at 96 dpi.
    int dpi() const { return dpi_; }
    // Without the notification it sends being taken for the user's typing.
    void setTextQuietly(const std::wstring& text);
    bool settingText() const { return settingText_; }

  private:
    virtual void captionChanged() {}
    virtual void textChanged() {}
    virtual void positionChanged() {}
    virtual void itemsChanged() {}
    virtual void itemIndexChanged() {}
    virtual void readOnlyChanged() {}
    virtual void rescaled() {}
    void place();

    TControl& control_;
    HWND hwnd_ = nullptr;
    unsigned id_;
    HFONT font_;
    int dpi_;
    bool settingText_ = false;
};

using ChildControls = std::vector<std::unique_ptr<ChildControl>>;

// Tab order is z-order: the tab stops first, in their order; then the rest
// with the later made on top, as the layer draws them; backdrops last.
void arrangeTabOrder(const ChildControls& controls);

} // namespace vcl::win32
