// A form's main menu as a Win32 menu bar with its accelerator table: every
// item gets a command id, each shortcut is shown after a tab, and a radio
// item's check is a dot.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/menus.h"

#include <string>
#include <vector>

namespace vcl::win32 {

class MenuBar {
  public:
    MenuBar(const TMainMenu& menu, unsigned firstId);
    ~MenuBar(); // the menu itself goes with its window
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    HMENU handle() const { return bar_; }
    HACCEL accelerators() const { return accelerators_; }
    TMenuItem* item(unsigned id) const;
    unsigned id(const TMenuItem& item) const; // 0 if not in this menu
    void captionChanged(const TMenuItem& item, HWND window);
    void enabledChanged(const TMenuItem& item, HWND window);
    void checkedChanged(const TMenuItem& item);

  private:
    struct Entry {
        TMenuItem* item;
        HMENU parent;
        UINT position;
        unsigned id;
    };
    void append(HMENU parent, UINT position, TMenuItem& item);

    std::vector<Entry> entries_;
    std::vector<ACCEL> keys_;
    unsigned nextId_;
    HMENU bar_;
    HACCEL accelerators_ = nullptr;
};

// "Ctrl+O", "Alt+F4", "Shift+Ctrl+F1"; "" for 0.
std::wstring shortCutText(TShortCut shortCut);
// The item's menu text: its caption, and a tab and the shortcut if any.
std::wstring menuText(const TMenuItem& item);

} // namespace vcl::win32
