// The Win32 backend, over the plain API and its wide interfaces: designed
// texts (Windows-1250) and platform texts (UTF-8) show right on any code
// page, and typed text comes back as UTF-8.
//
// [x] one window class per form ("TForm1"), placed and sized from the
//     96-dpi design at its monitor's dpi; client areas through
//     AdjustWindowRectEx(ForDpi), checked after creation
// [x] per-monitor dpi: bounds, fonts, pictures (smoothly stretched) and
//     tooltips scaled, made again on WM_DPICHANGED
// [x] border styles: single (fixed, no maximize), sizeable, dialog frame
// [x] buttons, labels, one-line, password ('*') and read-only edits, list
//     boxes (LBN_SELCHANGE to ItemIndex and OnClick, scrolled sideways to
//     their widest item), a word-wrapping memo with a vertical scroll bar
//     (of our own drawing, which lays out only what is on screen:
//     win32_memo_window.h), sunken bevels, bitmap pictures
// [x] fonts by name and height, label colours through WM_CTLCOLORSTATIC
// [x] menu items checked, radio items in groups (a dot)
// [x] main menu with "&" access keys, shortcut text after a tab, an
//     accelerator table translated in the loop
// [x] tab order as z-order with WS_TABSTOP, IsDialogMessage for Tab;
//     focus to the form's ActiveControl or the first tab stop on first
//     activation
// [x] tooltips for controls that show their hint
// [x] GetOpenFileNameW and GetSaveFileNameW with the filter, last name and
//     index; MessageBoxW
// [x] close boxes and Alt+F4 through the layer's Close
// [x] the dialog seam: boxes read and closed when unattended, answers
//     given inside the real file dialog
// [x] the wait cursor while a memo loads or a background run waits
// [x] progress bars (PROGRESS_CLASS); disabled controls and menu items
//     (greyed, their accelerators silent); Esc clicks the cancel button
// [x] a background run's modal wait: every message dispatched, a thread
//     timer's ticks, woken by a thread message; the run's window modal
//     over the others, which are disabled meanwhile
// [x] files dropped onto a form that takes them: an OLE drop target, so
//     the cursor refuses a folder while dragging, and WM_DROPFILES
//     (DragAcceptFiles) for senders of the older message
// [ ] raised bevels and bevel lines (drawn as sunken boxes)
// [ ] anchors, alignment (the windows are fixed)
#include "vcl/win32/win32_backend.h"

#include "vcl/win32/win32_dialogs.h"
#include "vcl/win32/win32_form_window.h"
#include "vcl/win32/win32_memo_window.h"

#include "vcl/forms.h"

#include <optional>

namespace vcl::win32 {

namespace {
int busyCount = 0;
} // namespace

bool busyCursorShown() {
    return busyCount > 0;
}

// OLE in the windows' thread, a single-threaded apartment as drag and drop
// needs; the engines' threads use no COM.
Win32Backend::Win32Backend() : thread_(GetCurrentThreadId()) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
}

// The windows revoke their drop targets while OLE is still there.
Win32Backend::~Win32Backend() {
    windows_.clear();
    if (oleStarted_) {
        OleUninitialize();
    }
}

void Win32Backend::realise(TForm& form) {
    windows_[&form] = std::make_unique<FormWindow>(form);
}

void Win32Backend::release(TComponent& component) {
    if (auto* form = dynamic_cast<TForm*>(&component)) {
        windows_.erase(form);
    } else if (FormWindow* window = windowOf(component)) {
        window->releaseControl(component);
    }
}

void Win32Backend::changed(TComponent& component, Prop property) {
    if (FormWindow* window = windowOf(component)) {
        window->changed(component, property);
    }
}

void Win32Backend::run(TApplication& /*application*/) {
    if (loopLeftToCaller_) {
        return;
    }
    running_ = true;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        dispatch(message);
    }
    running_ = false;
}

void Win32Backend::terminate() {
    if (running_) {
        PostQuitMessage(0);
    }
}

void Win32Backend::processMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT) {
            dispatch(message);
        }
    }
}

namespace {
// Where dialog keys are on, Escape would close the memo's window; the memo
// ignores the key instead, as a memo does.
bool isEscapeToMemo(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !message.hwnd) {
        return false;
    }
    wchar_t className[16] = {};
    GetClassNameW(message.hwnd, className, 16);
    return lstrcmpW(className, MemoWindow::className()) == 0;
}
} // namespace

// Shortcuts of the form the key went to, then the dialog keys (Tab).
void Win32Backend::dispatch(MSG& message) {
    if (isEscapeToMemo(message)) {
        return;
    }
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    for (const auto& [form, window] : windows_) {
        if (root && window->hwnd() == root) {
            HACCEL keys = window->accelerators();
            if (keys && TranslateAcceleratorW(root, keys, &message)) {
                return;
            }
            if (IsDialogMessageW(root, &message)) {
                return;
            }
            break;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32Backend::executeOpenDialog(TOpenDialog& dialog, const TForm* owner) {
    return runOpenDialog(dialog, static_cast<HWND>(ownerHandle(owner)));
}

bool Win32Backend::executeSaveDialog(TSaveDialog& dialog, const TForm* owner) {
    return runSaveDialog(dialog, static_cast<HWND>(ownerHandle(owner)));
}

void Win32Backend::messageBox(const TForm* owner, const String& text, const String& caption,
                              unsigned flags) {
    runMessageBox(static_cast<HWND>(ownerHandle(owner)), text, caption, flags);
}

void Win32Backend::errorBox(const String& text, const String& caption) {
    const TForm* main = Application ? Application->MainForm : nullptr;
    runMessageBox(static_cast<HWND>(ownerHandle(main)), text, caption, MB_OK | MB_ICONERROR);
}

// The windows keep the cursor while it is on (WM_SETCURSOR), also when a
// modal wait handles messages; the next mouse move after shows the class
// cursor again.
void Win32Backend::setBusy(bool busy) {
    if (busy && busyCount++ == 0) {
        cursorBeforeBusy_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else if (!busy && busyCount > 0 && --busyCount == 0) {
        SetCursor(static_cast<HCURSOR>(cursorBeforeBusy_));
    }
}

// As a modal dialog's loop: every message dispatched, the thread timer's
// ticks taken here, and a WM_QUIT kept for the loop outside.
void Win32Backend::waitModal(const std::function<bool()>& done, const std::function<void()>& tick,
                             int tickMs) {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(tickMs), nullptr);
    std::optional<WPARAM> quit;
    while (!done()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = message.wParam;
            } else if (!message.hwnd && message.message == WM_TIMER && message.wParam == timer) {
                tick();
            } else {
                dispatch(message);
            }
        }
    }
    KillTimer(nullptr, timer);
    if (quit) {
        PostQuitMessage(static_cast<int>(*quit));
    }
}

void Win32Backend::wake() {
    PostThreadMessageW(thread_, WM_NULL, 0, 0);
}

// The form owned by the main window, so it stays above it, and the
// program's other windows disabled; they are enabled again before the
// form hides, so the main window is activated.
void Win32Backend::setModal(TForm& form, bool modal) {
    FormWindow* shown = windowOf(form);
    if (!shown) {
        return;
    }
    if (!modal) {
        for (void* window : disabledByModal_) {
            EnableWindow(static_cast<HWND>(window), TRUE);
        }
        disabledByModal_.clear();
        return;
    }
    const TForm* main = Application ? Application->MainForm : nullptr;
    HWND owner = static_cast<HWND>(ownerHandle(main));
    if (owner && owner != shown->hwnd()) {
        SetWindowLongPtrW(shown->hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    }
    for (const auto& [each, window] : windows_) {
        if (window.get() != shown && window->hwnd() != owner && IsWindowEnabled(window->hwnd())) {
            EnableWindow(window->hwnd(), FALSE);
            disabledByModal_.push_back(window->hwnd());
        }
    }
}

void* Win32Backend::handle(const TComponent& component) const {
    FormWindow* window = windowOf(component);
    return window ? window->handleOf(component) : nullptr;
}

unsigned Win32Backend::commandId(const TMenuItem& item) const {
    FormWindow* window = windowOf(item);
    return window ? window->commandId(item) : 0;
}

IDropTarget* Win32Backend::dropTarget(const TForm& form) const {
    FormWindow* window = windowOf(form);
    return window ? window->dropTarget() : nullptr;
}

// The form a component belongs to: itself, or up its owners (a menu
// item's owner is the form, a menu root's the main menu).
FormWindow* Win32Backend::windowOf(const TComponent& component) const {
    for (const TComponent* each = &component; each; each = each->Owner) {
        if (auto* form = dynamic_cast<const TForm*>(each)) {
            const auto found = windows_.find(form);
            return found == windows_.end() ? nullptr : found->second.get();
        }
    }
    return nullptr;
}

void* Win32Backend::ownerHandle(const TForm* owner) const {
    if (!owner) {
        return nullptr;
    }
    FormWindow* window = windowOf(*owner);
    return window ? window->hwnd() : nullptr;
}

} // namespace vcl::win32
