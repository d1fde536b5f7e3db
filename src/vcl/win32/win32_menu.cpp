/*
 * Mirrors a menu model in a native menu once, at construction, and afterwards passes single
 * property changes on to it. The constructor hands the top items to append, which recurses into
 * submenus and fills two lists: entries_ ties a model item to its parent handle, position and id,
 * and keys_ collects the accelerators. The lookups and the change methods scan entries_ by id or
 * by the item's address, so the recorded positions must keep matching the native menu.
 */
#include "vcl/win32/win32_menu.h"

#include "vcl/win32/win32_text.h"

namespace vcl::win32 {

namespace {
constexpr TShortCut keyMask = 0x00FF;

// Digit and letter key codes equal their ASCII characters, so they need no lookup. Keys outside
// those and the function keys are named by the keyboard layout, or "" if it has no name.
std::wstring keyName(unsigned key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::wstring(1, static_cast<wchar_t>(key));
    }
    if (key >= VK_F1 && key <= VK_F24) {
        // VK_F5 - VK_F1 + 1 is 5, giving "F5".
        return L"F" + std::to_wstring(key - VK_F1 + 1);
    }
    wchar_t name[32] = {};
    const UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    return GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, 32) > 0 ? name : L"";
}
} // namespace

std::wstring shortCutText(TShortCut shortCut) {
    if (shortCut == 0) {
        return L"";
    }
    std::wstring text;
    if (shortCut & scShift) {
        text += L"Shift+";
    }
    if (shortCut & scCtrl) {
        text += L"Ctrl+";
    }
    if (shortCut & scAlt) {
        text += L"Alt+";
    }
    return text + keyName(shortCut & keyMask);
}

std::wstring menuText(const TMenuItem& item) {
    const std::wstring caption = wideFromModel(item.Caption);
    const std::wstring shortCut = shortCutText(item.ShortCut);
    return shortCut.empty() ? caption : caption + L"\t" + shortCut;
}

// Ids run depth first from firstId: with 100, a top item with two children takes 100, they take
// 101 and 102, and the next top item 103.
MenuBar::MenuBar(const TMainMenu& menu, unsigned firstId) : nextId_(firstId), bar_(CreateMenu()) {
    UINT position = 0;
    for (TMenuItem* item : menu.Items->items()) {
        append(bar_, position++, *item);
    }
    // With no shortcuts the handle stays null, which the destructor checks for.
    if (!keys_.empty()) {
        accelerators_ = CreateAcceleratorTableW(keys_.data(), static_cast<int>(keys_.size()));
    }
}

MenuBar::~MenuBar() {
    if (accelerators_) {
        DestroyAcceleratorTable(accelerators_);
    }
}

void MenuBar::append(HMENU parent, UINT position, TMenuItem& item) {
    const unsigned id = nextId_++;
    // Separators and submenus are recorded too, so position stays the item's true index in parent.
    entries_.push_back({&item, parent, position, id});
    if (item.IsLine()) {
        AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (!item.items().empty()) {
        HMENU submenu = CreatePopupMenu();
        UINT childPosition = 0;
        for (TMenuItem* child : item.items()) {
            append(submenu, childPosition++, *child);
        }
        // MF_POPUP passes the submenu handle where the id would go, so such an item can be reached
        // later only by position.
        AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                    menuText(item).c_str());
        return;
    }
    AppendMenuW(parent, MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED), id,
                menuText(item).c_str());
    if (item.RadioItem) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_STRING | MFT_RADIOCHECK; // a dot, not a tick
        SetMenuItemInfoW(parent, position, TRUE, &info);
    }
    if (item.Checked) {
        CheckMenuItem(parent, position, MF_BYPOSITION | MF_CHECKED);
    }
    if (item.ShortCut != 0) {
        // FVIRTKEY makes the key a virtual-key code rather than a character. The accelerator
        // carries the menu item's id, so both send the same command.
        BYTE flags = FVIRTKEY;
        flags |= (item.ShortCut & scShift) ? FSHIFT : 0;
        flags |= (item.ShortCut & scCtrl) ? FCONTROL : 0;
        flags |= (item.ShortCut & scAlt) ? FALT : 0;
        keys_.push_back({flags, static_cast<WORD>(item.ShortCut & keyMask), static_cast<WORD>(id)});
    }
}

TMenuItem* MenuBar::item(unsigned id) const {
    for (const Entry& entry : entries_) {
        // Separators and submenu parents hold ids but are no commands, so their ids give null.
        if (entry.id == id && entry.item->items().empty() && !entry.item->IsLine()) {
            return entry.item;
        }
    }
    return nullptr;
}

unsigned MenuBar::id(const TMenuItem& item) const {
    for (const Entry& entry : entries_) {
        if (entry.item == &item) {
            return entry.id;
        }
    }
    return 0;
}

// Greyed, a disabled item's accelerator sends nothing either.
void MenuBar::enabledChanged(const TMenuItem& item, HWND window) {
    for (const Entry& entry : entries_) {
        if (entry.item == &item) {
            EnableMenuItem(entry.parent, entry.position,
                           MF_BYPOSITION | (item.Enabled ? MF_ENABLED : MF_GRAYED));
            // A changed menu bar is not repainted until DrawMenuBar asks for it.
            DrawMenuBar(window);
            return;
        }
    }
}

void MenuBar::checkedChanged(const TMenuItem& item) {
    for (const Entry& entry : entries_) {
        if (entry.item == &item) {
            CheckMenuItem(entry.parent, entry.position,
                          MF_BYPOSITION | (item.Checked ? MF_CHECKED : MF_UNCHECKED));
            return;
        }
    }
}

void MenuBar::captionChanged(const TMenuItem& item, HWND window) {
    for (const Entry& entry : entries_) {
        if (entry.item == &item) {
            std::wstring text = menuText(item);
            MENUITEMINFOW info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING;
            info.dwTypeData = text.data();
            SetMenuItemInfoW(entry.parent, entry.position, TRUE, &info);
            DrawMenuBar(window);
            return;
        }
    }
}

} // namespace vcl::win32
