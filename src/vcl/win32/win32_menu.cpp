#include "vcl/win32/win32_menu.h"

namespace vcl::win32 {

namespace {
constexpr TShortCut keyMask = 0x00FF;

String keyName(unsigned key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return String(1, static_cast<char>(key));
    }
    if (key >= VK_F1 && key <= VK_F24) {
        return "F" + std::to_string(key - VK_F1 + 1);
    }
    char name[32] = {};
    const UINT scanCode = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    return GetKeyNameTextA(static_cast<LONG>(scanCode << 16), name, sizeof name) > 0 ? name : "";
}
} // namespace

String shortCutText(TShortCut shortCut) {
    if (shortCut == 0) {
        return "";
    }
    String text;
    if (shortCut & scShift) {
        text += "Shift+";
    }
    if (shortCut & scCtrl) {
        text += "Ctrl+";
    }
    if (shortCut & scAlt) {
        text += "Alt+";
    }
    return text + keyName(shortCut & keyMask);
}

String menuText(const TMenuItem& item) {
    const String shortCut = shortCutText(item.ShortCut);
    return shortCut.empty() ? item.Caption.get() : item.Caption.get() + "\t" + shortCut;
}

MenuBar::MenuBar(const TMainMenu& menu, unsigned firstId) : nextId_(firstId), bar_(CreateMenu()) {
    UINT position = 0;
    for (TMenuItem* item : menu.Items->items()) {
        append(bar_, position++, *item);
    }
    if (!keys_.empty()) {
        accelerators_ = CreateAcceleratorTableA(keys_.data(), static_cast<int>(keys_.size()));
    }
}

MenuBar::~MenuBar() {
    if (accelerators_) {
        DestroyAcceleratorTable(accelerators_);
    }
}

void MenuBar::append(HMENU parent, UINT position, TMenuItem& item) {
    const unsigned id = nextId_++;
    entries_.push_back({&item, parent, position, id});
    if (item.IsLine()) {
        AppendMenuA(parent, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (!item.items().empty()) {
        HMENU submenu = CreatePopupMenu();
        UINT childPosition = 0;
        for (TMenuItem* child : item.items()) {
            append(submenu, childPosition++, *child);
        }
        AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                    menuText(item).c_str());
        return;
    }
    AppendMenuA(parent, MF_STRING, id, menuText(item).c_str());
    if (item.ShortCut != 0) {
        BYTE flags = FVIRTKEY;
        flags |= (item.ShortCut & scShift) ? FSHIFT : 0;
        flags |= (item.ShortCut & scCtrl) ? FCONTROL : 0;
        flags |= (item.ShortCut & scAlt) ? FALT : 0;
        keys_.push_back({flags, static_cast<WORD>(item.ShortCut & keyMask), static_cast<WORD>(id)});
    }
}

TMenuItem* MenuBar::item(unsigned id) const {
    for (const Entry& entry : entries_) {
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

void MenuBar::captionChanged(const TMenuItem& item, HWND window) {
    for (const Entry& entry : entries_) {
        if (entry.item == &item) {
            const String text = menuText(item);
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING;
            info.dwTypeData = const_cast<char*>(text.c_str());
            SetMenuItemInfoA(entry.parent, entry.position, TRUE, &info);
            DrawMenuBar(window);
            return;
        }
    }
}

} // namespace vcl::win32
