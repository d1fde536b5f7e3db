#include "vcl/win32/win32_form_window.h"

#include "vcl/assets.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/command_ids.h"

namespace vcl::win32 {

namespace {

DWORD windowStyle(const TForm& form) {
    DWORD style = WS_CLIPCHILDREN;
    const bool systemMenu = form.BorderIcons & biSystemMenu;
    switch (form.BorderStyle) {
    case bsNone:
        return style | WS_POPUP;
    case bsDialog: // a dialog frame shows neither minimize nor maximize box
        return style | WS_POPUP | WS_CAPTION | (systemMenu ? WS_SYSMENU : 0);
    case bsSingle:
        style |= WS_OVERLAPPED | WS_CAPTION;
        break;
    case bsSizeable:
        style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
        break;
    }
    if (systemMenu) {
        style |= WS_SYSMENU;
        style |= (form.BorderIcons & biMinimize) ? WS_MINIMIZEBOX : 0;
        style |= (form.BorderIcons & biMaximize) ? WS_MAXIMIZEBOX : 0;
    }
    return style;
}

DWORD windowExStyle(const TForm& form) {
    return form.BorderStyle == bsDialog ? WS_EX_DLGMODALFRAME : WS_EX_WINDOWEDGE;
}

String windowClassName(const TForm& form) {
    return "T" + form.Name;
}

void registerClass(const String& name, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    if (GetClassInfoExA(instance, name.c_str(), &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The icon resource is the program's, registered by name.
    if (!programAssets().icon.empty()) {
        const char* icon = programAssets().icon.front().c_str();
        windowClass.hIcon = LoadIconA(instance, icon);
        windowClass.hIconSm =
            static_cast<HICON>(LoadImageA(instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    RegisterClassExA(&windowClass);
}

} // namespace

COLORREF colorRef(TColor color) {
    const auto value = static_cast<uint32_t>(color);
    return (value & 0x80000000u) ? GetSysColor(static_cast<int>(value & 0xFF)) : value;
}

FormWindow::FormWindow(TForm& form) : form_(form) {
    if (form_.Menu) {
        menu_ = std::make_unique<MenuBar>(*form_.Menu, ZUNO_FIRST_MENU_ID);
    }
    createWindow();
    unsigned id = ZUNO_FIRST_CONTROL_ID;
    for (TControl* control : form_.controls()) {
        createControl(*control, id++);
    }
    arrangeTabOrder();
}

FormWindow::~FormWindow() {
    if (hwnd_) {
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_); // with its children, menu and tooltips
    }
    for (auto& [wanted, handle] : fonts_) {
        DeleteObject(handle);
    }
    for (HBITMAP bitmap : bitmaps_) {
        DeleteObject(bitmap);
    }
}

void FormWindow::createWindow() {
    const String className = windowClassName(form_);
    registerClass(className, windowProc);
    const DWORD style = windowStyle(form_);
    const DWORD exStyle = windowExStyle(form_);
    int width = form_.Width;
    int height = form_.Height;
    if (form_.ClientWidth > 0 && form_.ClientHeight > 0) {
        RECT frame = {0, 0, form_.ClientWidth, form_.ClientHeight};
        AdjustWindowRectEx(&frame, style, menu_ != nullptr, exStyle);
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
    }
    CreateWindowExA(exStyle, className.c_str(), form_.Caption.get().c_str(), style, form_.Left,
                    form_.Top, width, height, nullptr, menu_ ? menu_->handle() : nullptr,
                    GetModuleHandleA(nullptr), this);
    if (!hwnd_) {
        throw Exception("Cannot create window " + form_.Name);
    }
    fitClientArea();
}

// A menu bar that wraps, or a frame that differs from the computed one,
// would take from the designed client area: grow the window by the gap.
void FormWindow::fitClientArea() {
    if (form_.ClientWidth <= 0 || form_.ClientHeight <= 0) {
        return;
    }
    RECT client;
    RECT window;
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &window);
    const int dx = form_.ClientWidth - client.right;
    const int dy = form_.ClientHeight - client.bottom;
    if (dx != 0 || dy != 0) {
        SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dx,
                     window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    return self ? self->handleMessage(message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_ACTIVATE:
        onActivate(wParam);
        return 0;
    case WM_NEXTDLGCTL:
        onNextControl(wParam, lParam);
        return 0;
    case WM_MENUCHAR:
        return onMenuChar(wParam, lParam);
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

// Menu choices and accelerators come with no control; buttons click and
// edits report the user's typing, a memo its edits when it loses focus.
void FormWindow::onCommand(WPARAM wParam, LPARAM lParam) {
    const unsigned id = LOWORD(wParam);
    const unsigned code = HIWORD(wParam);
    if (id == IDOK && lParam == 0) {
        // Enter, from the dialog keys: with no default button the
        // framework presses the focused one.
        if (const Child* focused = childByWindow(GetFocus())) {
            clickButton(*focused);
        }
        return;
    }
    if (lParam == 0) {
        if (TMenuItem* item = menu_ ? menu_->item(id) : nullptr) {
            Application->deliver([item] { item->Click(); });
        }
        return;
    }
    const Child* clicked = childById(id);
    if (!clicked) {
        return; // IDCANCEL of the dialog keys: no cancel button here
    }
    if (code == BN_CLICKED) {
        clickButton(*clicked);
    } else if (code == EN_CHANGE && !settingText_) {
        storeTypedText(*clicked);
    } else if (code == EN_KILLFOCUS) {
        storeMemoEdits(*clicked);
    }
}

void FormWindow::clickButton(const Child& child) {
    if (auto* button = dynamic_cast<TButton*>(child.control)) {
        Application->deliver([button] { button->Click(); });
    }
}

LRESULT FormWindow::onCtlColorStatic(HDC dc, HWND control) {
    if (const Child* label = childByWindow(control)) {
        SetTextColor(dc, colorRef(label->control->effectiveFont().Color));
        SetBkColor(dc, colorRef(label->control->Color));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

void FormWindow::onClose() {
    TForm* form = &form_;
    Application->deliver([form] { form->Close(); });
}

// Focus returns where it was; at first it goes to the first tab stop.
void FormWindow::onActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) {
            lastFocus_ = focus;
        }
        return;
    }
    if (!lastFocus_ || !IsWindow(lastFocus_) || !IsChild(hwnd_, lastFocus_)) {
        lastFocus_ = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    }
    if (lastFocus_) {
        SetFocus(lastFocus_);
    }
}

// IsDialogMessage moves the focus with this message on Tab.
void FormWindow::onNextControl(WPARAM wParam, LPARAM lParam) {
    HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
    if (next) {
        SetFocus(next);
    }
}

HWND FormWindow::handleOf(const TComponent& component) const {
    if (&component == &form_) {
        return hwnd_;
    }
    const Child* found = child(component);
    return found ? found->hwnd : nullptr;
}

void FormWindow::changed(TComponent& component, Prop property) {
    if (&component == &form_) {
        if (property == Prop::Caption) {
            SetWindowTextA(hwnd_, form_.Caption.get().c_str());
        } else if (property == Prop::Visible) {
            if (!form_.Visible) {
                for (const Child& each : children_) {
                    storeMemoEdits(each);
                }
            }
            ShowWindow(hwnd_, form_.Visible ? SW_SHOW : SW_HIDE);
        } else if (property == Prop::Bounds) {
            SetWindowPos(hwnd_, nullptr, form_.Left, form_.Top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        if (menu_ && property == Prop::Caption) {
            menu_->captionChanged(*item, hwnd_);
        }
        return;
    }
    if (const Child* found = child(component)) {
        controlChanged(*found, property);
    }
}

void FormWindow::releaseControl(const TComponent& component) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->control == &component) {
            DestroyWindow(it->hwnd);
            children_.erase(it);
            return;
        }
    }
}

const FormWindow::Child* FormWindow::child(const TComponent& component) const {
    for (const Child& each : children_) {
        if (each.control == &component) {
            return &each;
        }
    }
    return nullptr;
}

const FormWindow::Child* FormWindow::childByWindow(HWND window) const {
    for (const Child& each : children_) {
        if (each.hwnd == window) {
            return &each;
        }
    }
    return nullptr;
}

const FormWindow::Child* FormWindow::childById(unsigned id) const {
    for (const Child& each : children_) {
        if (each.id == id) {
            return &each;
        }
    }
    return nullptr;
}

} // namespace vcl::win32
