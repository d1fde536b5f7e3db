#include "vcl/win32/win32_form_window.h"

#include "vcl/assets.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/command_ids.h"
#include "vcl/win32/win32_access_keys.h"
#include "vcl/win32/win32_backend.h"
#include "vcl/win32/win32_dpi.h"
#include "vcl/win32/win32_text.h"

namespace vcl::win32 {

namespace {

// Used both to create the window and to compute its frame in windowSize, so the two agree.
// WS_VISIBLE is never among the bits: the window stays hidden until formChanged shows it.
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
    // Windows draws the minimize and maximize boxes only beside a system menu, so without
    // biSystemMenu the other two icons are not looked at.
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

// A form named Main gets the class TMain; forms with the same name share one class.
std::wstring windowClassName(const TForm& form) {
    return wideFromModel("T" + form.Name);
}

// A wide class makes wide windows: their messages carry UTF-16 letters.
void registerClass(const std::wstring& name, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    // A second window of the same class finds it registered and uses it as it is, with the
    // procedure and icon of the first.
    if (GetClassInfoExW(instance, name.c_str(), &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The icon resource is the program's, registered by name.
    if (!programAssets().icon.empty()) {
        const std::wstring icon = wideFromModel(programAssets().icon.front());
        windowClass.hIcon = LoadIconW(instance, icon.c_str());
        // Loaded apart from hIcon to get the small size instead of a shrunken large icon.
        // LR_SHARED leaves the handle with the system, so nothing here destroys it.
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A class brush may be given as a system colour index plus one; no brush is created, so none
    // has to be deleted.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    RegisterClassExW(&windowClass);
}

// A layer colour as a COLORREF: system colours through GetSysColor.
COLORREF colorRef(TColor color) {
    // The top bit marks a system colour whose index is the low byte: 0x8000000F asks GetSysColor
    // for index 15, while 0x000000FF has no top bit and passes unchanged as red.
    const auto value = static_cast<uint32_t>(color);
    return (value & 0x80000000u) ? GetSysColor(static_cast<int>(value & 0xFF)) : value;
}

// Colour is drawn, not part of the GDI font: a red label shares the font.
bool sameFace(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Charset == b.Charset && a.Style == b.Style;
}

} // namespace

FormWindow::FormWindow(TForm& form) : form_(form) {
    if (form_.Menu) {
        menu_ = std::make_unique<MenuBar>(*form_.Menu, ZUNO_FIRST_MENU_ID);
    }
    createWindow();
    // Ids count up in the order of form_.controls(). onCommand finds the control by this number,
    // so it must stay unique within the form.
    unsigned id = ZUNO_FIRST_CONTROL_ID;
    for (TControl* control : form_.controls()) {
        controls_.push_back(
            ChildControl::make(*control, hwnd_, id++, font(control->effectiveFont())));
        if (control->ShowHint && !control->Hint.get().empty()) {
            addTooltip(*controls_.back());
        }
    }
    // Only after the loop, because the order is set among windows that must all exist.
    arrangeTabOrder(controls_);
}

FormWindow::~FormWindow() {
    if (dropTarget_) {
        // Revoked while the window still exists, which gives up OLE's reference. Detaching comes
        // before our own Release because someone else may still hold the target, and it must then
        // find no form.
        RevokeDragDrop(hwnd_);
        dropTarget_->detach();
        dropTarget_->Release();
    }
    if (hwnd_) {
        // DestroyWindow sends messages while it runs. With the pointer cleared, windowProc hands
        // them to DefWindowProcW and not to an object being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_); // with its children, menu and tooltips
    }
    // Fonts go after the windows that were drawing with them.
    for (auto& [wanted, handle] : fonts_) {
        DeleteObject(handle);
    }
    if (tooltipFont_) {
        DeleteObject(tooltipFont_);
    }
}

void FormWindow::createWindow() {
    const std::wstring className = windowClassName(form_);
    registerClass(className, windowProc);
    const DWORD style = windowStyle(form_);
    const DWORD exStyle = windowExStyle(form_);
    // Made as designed; placed for its monitor's dpi once it has one.
    const SIZE designed = windowSize(designDpi);
    const int width = designed.cx;
    const int height = designed.cy;
    // The returned handle is not needed: windowProc stores hwnd_ at WM_NCCREATE, taking the object
    // from the last argument. Handlers that run inside this call can therefore already use hwnd_,
    // but controls_ is still empty.
    CreateWindowExW(exStyle, className.c_str(), wideFromModel(form_.Caption).c_str(), style,
                    form_.Left, form_.Top, width, height, nullptr,
                    menu_ ? menu_->handle() : nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) {
        throw Exception("Cannot create window " + form_.Name);
    }
    dpi_ = dpiOf(hwnd_);
    if (dpi_ != designDpi) {
        placeWindow();
    }
    // Measures the real window, so it has to follow any resizing by placeWindow.
    fitClientArea();
    if (form_.OnDropFiles) {
        DragAcceptFiles(hwnd_, TRUE);
        registerDropTarget();
    }
}

// The shell then asks the target while dragging, so the cursor tells a
// refused drop; without OLE the drop still comes as WM_DROPFILES.
void FormWindow::registerDropTarget() {
    // The target starts with one reference, ours. On success OLE adds its own and ours is kept in
    // dropTarget_ until the destructor; on failure releasing ours deletes the target.
    auto* target = new DropTarget(form_);
    if (SUCCEEDED(RegisterDragDrop(hwnd_, target))) {
        dropTarget_ = target;
    } else {
        target->Release();
    }
}

// The whole window's size at dpi: around the designed client area where
// the form gives one.
SIZE FormWindow::windowSize(int dpi) const {
    // Without a designed client area, Width and Height mean the whole window, frame included.
    if (form_.ClientWidth <= 0 || form_.ClientHeight <= 0) {
        return {scaled(form_.Width, dpi), scaled(form_.Height, dpi)};
    }
    // A client area of 400 by 300 at 144 dpi becomes 600 by 450 pixels, and the frame is added to
    // that.
    const RECT client = {0, 0, scaled(form_.ClientWidth, dpi), scaled(form_.ClientHeight, dpi)};
    const RECT frame =
        frameAround(client, windowStyle(form_), menu_ != nullptr, windowExStyle(form_), dpi);
    // The frame reaches left of and above the client's origin, so left and top are usually
    // negative: from -8 to 608 the width is 616.
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void FormWindow::placeWindow() {
    const SIZE size = windowSize(dpi_);
    SetWindowPos(hwnd_, nullptr, scaled(form_.Left, dpi_), scaled(form_.Top, dpi_), size.cx,
                 size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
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
    // A client rectangle starts at 0,0, so right and bottom are its size. If 450 pixels are wanted
    // and a wrapped menu leaves 430, dy is 20 and the window grows by 20; a negative gap shrinks
    // it.
    const int dx = scaled(form_.ClientWidth, dpi_) - client.right;
    const int dy = scaled(form_.ClientHeight, dpi_) - client.bottom;
    if (dx != 0 || dy != 0) {
        SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dx,
                     window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Ties the window to its object through the window's user data. Messages that come before
// WM_NCCREATE, or after the destructor has cleared the pointer, get the default handling.
LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    return self ? self->handleMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // Returning 0 without the default handling keeps the system from destroying the window;
    // closing is left to the form's Close.
    case WM_CLOSE:
        onClose();
        return 0;
    // DefWindowProcW is not called, as it would set the focus to the form's own window and not to
    // a control.
    case WM_ACTIVATE:
        onActivate(wParam);
        return 0;
    case WM_NEXTDLGCTL:
        onNextControl(wParam, lParam);
        return 0;
    case WM_MENUCHAR:
        return onMenuChar(wParam, lParam);
    case WM_DPICHANGED:
        onDpiChanged(wParam, lParam);
        return 0;
    case WM_DROPFILES:
        onDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_SETCURSOR:
        // The busy cursor stays while a run's modal loop handles the mouse.
        if (busyCursorShown() && LOWORD(lParam) == HTCLIENT) {
            // A child's default handling asks its parent first, so this covers the controls too,
            // and TRUE stops them from setting their own cursor. Over the frame the usual sizing
            // arrows remain.
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

// Menu choices and accelerators come with no control; buttons click and
// edits report the user's typing, a memo its edits when it loses focus.
void FormWindow::onCommand(WPARAM wParam, LPARAM lParam) {
    // IDOK and IDCANCEL without a window are tested before the menu lookup, since they come from
    // the keyboard and are not menu ids.
    const unsigned id = LOWORD(wParam);
    const unsigned code = HIWORD(wParam);
    if (id == IDOK && lParam == 0) {
        // Enter, from the dialog keys: with no default button the
        // framework presses the focused one.
        if (ChildControl* focused = childByWindow(GetFocus())) {
            // click() does nothing unless a kind of control overrides it, so Enter on such a
            // control has no effect.
            focused->click();
        }
        return;
    }
    if (id == IDCANCEL && lParam == 0) {
        // Esc, from the dialog keys: the cancel button, if there is one.
        for (const auto& each : controls_) {
            if (each->isCancel() && IsWindowVisible(each->hwnd()) &&
                IsWindowEnabled(each->hwnd())) {
                // Hidden and disabled cancel buttons are passed over, and the first usable one
                // ends the search.
                each->click();
                return;
            }
        }
        return;
    }
    if (lParam == 0) {
        // The model's Enabled decides whether the choice counts; an id the menu does not know is
        // dropped.
        TMenuItem* item = menu_ ? menu_->item(id) : nullptr;
        if (item && item->Enabled) {
            Application->deliver([item] { item->Click(); });
        }
        return;
    }
    if (ChildControl* control = childById(id)) {
        control->notified(code);
    }
}

LRESULT FormWindow::onCtlColorStatic(HDC dc, HWND control) {
    if (const ChildControl* label = childByWindow(control)) {
        const TControl& shown = label->control();
        SetTextColor(dc, colorRef(shown.effectiveFont().Color));
        SetBkColor(dc, colorRef(shown.Color));
        // A read-only edit asks as a static does, and keeps its own colour
        // (a system one) around its text too.
        const auto* edit = dynamic_cast<const TEdit*>(&shown);
        const auto color = static_cast<uint32_t>(shown.Color);
        if (edit && edit->ReadOnly && edit->Enabled && (color & 0x80000000u)) {
            return reinterpret_cast<LRESULT>(GetSysColorBrush(static_cast<int>(color & 0xFF)));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

// From senders of the older message; the shell's own drags come through
// the drop target. The same names, the same refusal of a folder.
void FormWindow::onDropFiles(HDROP drop) {
    // Names are copied out first because DragFinish frees the block they are read from.
    const std::vector<String> names = droppedNames(drop);
    DragFinish(drop);
    form_.dropFiles(names);
}

void FormWindow::onClose() {
    // The lambda captures the form alone, so it does not depend on this window object.
    TForm* form = &form_;
    Application->deliver([form] { form->Close(); });
}

// Focus returns where it was; at first it goes to the form's ActiveControl
// or else the first tab stop.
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
        for (const auto& each : controls_) {
            if (&each->control() == form_.ActiveControl) {
                lastFocus_ = each->hwnd();
            }
        }
    }
    if (lastFocus_) {
        SetFocus(lastFocus_);
    }
}

// IsDialogMessage moves the focus with this message on Tab.
void FormWindow::onNextControl(WPARAM wParam, LPARAM lParam) {
    // A nonzero low word of lParam means wParam is the window to focus. Otherwise wParam is a
    // direction: zero for the next tab stop, nonzero for the previous.
    HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
    if (next) {
        SetFocus(next);
    }
}

// Only for Alt with a letter the form's buttons may take.
LRESULT FormWindow::onMenuChar(WPARAM wParam, LPARAM lParam) {
    if (const wchar_t letter = menuCharLetter(wParam)) {
        for (const auto& each : controls_) {
            HWND button = each->hwnd();
            if (each->isButton() && IsWindowVisible(button) && IsWindowEnabled(button) &&
                accessKeyOf(button) == letter) {
                // BM_CLICK makes the button notify the form, so the press takes the same path
                // through onCommand as a mouse click. MNC_CLOSE then ends the menu mode that Alt
                // began.
                SendMessageW(button, BM_CLICK, 0, 0);
                return MAKELRESULT(0, MNC_CLOSE);
            }
        }
    }
    return DefWindowProcW(hwnd_, WM_MENUCHAR, wParam, lParam);
}

// Moved to a monitor of another dpi, or its scale changed: the window
// where the system suggests, then the controls, fonts and tooltip made
// again for the new dpi (a label fits its text to the new client area).
void FormWindow::onDpiChanged(WPARAM wParam, LPARAM lParam) {
    const int dpi = LOWORD(wParam);
    if (dpi > 0) {
        // Set before all the rest: fitClientArea, font and scaleTooltip read dpi_.
        dpi_ = dpi;
    }
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    fitClientArea();
    // The cache does not record the dpi, so it must be emptied or font() would hand back handles
    // of the old size. The old handles are kept aside until every control has its new font, as a
    // font must not be deleted while a control uses it.
    auto before = std::move(fonts_);
    fonts_.clear();
    for (const auto& each : controls_) {
        each->rescale(dpi_, font(each->control().effectiveFont()));
    }
    for (auto& [wanted, handle] : before) {
        DeleteObject(handle);
    }
    scaleTooltip();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Null when the component is neither this form nor one of its controls.
HWND FormWindow::handleOf(const TComponent& component) const {
    if (&component == &form_) {
        return hwnd_;
    }
    const ChildControl* found = child(component);
    return found ? found->hwnd() : nullptr;
}

// Routes a model change by the component's kind; one that belongs to no control here is ignored.
void FormWindow::changed(TComponent& component, Prop property) {
    if (&component == &form_) {
        formChanged(property);
    } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        if (menu_ && property == Prop::Caption) {
            menu_->captionChanged(*item, hwnd_);
        } else if (menu_ && property == Prop::Enabled) {
            menu_->enabledChanged(*item, hwnd_);
        } else if (menu_ && property == Prop::Checked) {
            menu_->checkedChanged(*item);
        }
    } else if (ChildControl* found = child(component)) {
        found->changed(property);
        if (property == Prop::Hint) {
            updateTooltip(*found);
        } else if (property == Prop::TabOrder) {
            // One control's new place shifts the others, so the whole order is set again.
            arrangeTabOrder(controls_);
        }
    }
}

void FormWindow::formChanged(Prop property) {
    if (property == Prop::Caption) {
        SetWindowTextW(hwnd_, wideFromModel(form_.Caption).c_str());
    } else if (property == Prop::Visible) {
        if (!form_.Visible) {
            // Edits are stored before the window is hidden, so the model is up to date by then.
            for (const auto& each : controls_) {
                each->storeEdits();
            }
        }
        ShowWindow(hwnd_, form_.Visible ? SW_SHOW : SW_HIDE);
    } else if (property == Prop::Bounds) {
        // Only the position follows the model here; SWP_NOSIZE makes the two zeros ignored.
        SetWindowPos(hwnd_, nullptr, scaled(form_.Left, dpi_), scaled(form_.Top, dpi_), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Destroying the window is done here because the ChildControl destructor does not do it. The
// object is erased afterwards, so notifications sent during the destruction still find it. The
// other controls keep their ids.
void FormWindow::releaseControl(const TComponent& component) {
    for (auto it = controls_.begin(); it != controls_.end(); ++it) {
        if (&(*it)->control() == &component) {
            DestroyWindow((*it)->hwnd());
            controls_.erase(it);
            return;
        }
    }
}

void FormWindow::addTooltip(const ChildControl& control) {
    // One tooltip window serves the whole form, made for the first control with a hint.
    if (!tooltip_) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        scaleTooltip();
    }
    std::wstring text = wideFromModel(control.control().Hint);
    TOOLINFOW tool = {};
    // The structure's size before its later reserved field, which older and newer common controls
    // both accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tool is named by its window handle, and the tooltip subclasses that window to follow the
    // mouse, so the form relays no mouse messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control.hwnd());
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Its font is the system's status font at the system's dpi, left as it
// is until the window's dpi differs.
void FormWindow::scaleTooltip() {
    if (!tooltip_) {
        return;
    }
    // Setting a width also lets long hints break into lines; 600 units are 900 pixels at 144 dpi.
    SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, scaled(600, dpi_));
    const int systemDpi = dpiOf(nullptr);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    // Once a font of our own is in use it has to be replaced even on return to the system's dpi,
    // because it was made for another one.
    if ((dpi_ == systemDpi && !tooltipFont_) ||
        !SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return;
    }
    // The height is normally negative and MulDiv keeps the sign: -12 at a system dpi of 96 becomes
    // -18 at 144.
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi_, systemDpi);
    HFONT font = CreateFontIndirectA(&metrics.lfStatusFont);
    if (!font) {
        return;
    }
    // The tooltip gets the new font before the old one is deleted, so it never holds a dead
    // handle.
    SendMessageA(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (tooltipFont_) {
        DeleteObject(tooltipFont_);
    }
    tooltipFont_ = font;
}

void FormWindow::updateTooltip(const ChildControl& control) {
    if (!tooltip_) {
        return;
    }
    std::wstring text = wideFromModel(control.control().Hint);
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // hwnd and uId together identify the tool, so they must match what addTooltip registered.
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control.hwnd());
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Controls with the same face share one handle. fonts_ owns it, so callers must not delete it, and
// it is valid only until the next dpi change or the window's end.
HFONT FormWindow::font(const TFont& wanted) {
    for (const auto& [made, handle] : fonts_) {
        if (sameFace(made, wanted)) {
            return handle;
        }
    }
    // Height -16 at 120 dpi asks for -20; the zero width lets the system choose one that suits the
    // height.
    HFONT handle = CreateFontA(
        scaled(wanted.Height, dpi_), 0, 0, 0, (wanted.Style & fsBold) ? FW_BOLD : FW_NORMAL,
        (wanted.Style & fsItalic) != 0, (wanted.Style & fsUnderline) != 0,
        (wanted.Style & fsStrikeOut) != 0, wanted.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wanted.Name.c_str());
    fonts_.emplace_back(wanted, handle);
    return handle;
}

// Matches by address, not by name or value, so the component must be the very object the control
// was made from.
ChildControl* FormWindow::child(const TComponent& component) const {
    for (const auto& each : controls_) {
        if (&each->control() == &component) {
            return each.get();
        }
    }
    return nullptr;
}

// Also takes the null that GetFocus may return, and then finds nothing.
ChildControl* FormWindow::childByWindow(HWND window) const {
    for (const auto& each : controls_) {
        if (each->hwnd() == window) {
            return each.get();
        }
    }
    return nullptr;
}

ChildControl* FormWindow::childById(unsigned id) const {
    for (const auto& each : controls_) {
        if (each->id() == id) {
            return each.get();
        }
    }
    return nullptr;
}

} // namespace vcl::win32
