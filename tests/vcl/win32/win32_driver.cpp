/*
 * Drives the program's real windows for the UI tests: user actions become Win32 messages, and
 * results are mostly read back from the HWNDs. One backend serves the whole test run and is shared
 * through testBackend(). Methods take form and control names, look them up in the component model
 * and turn them into window handles through hwnd(). Actions usually end with processMessages(), so
 * that posted work is done before the test reads anything. startWith() comes first, since the
 * forms are looked up by name in Application and a missing one throws.
 */
#include "win32_driver.h"

#include "app/app_assets.h"
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/fresh_program.h"
#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <shlobj.h>
#include <stdexcept>

namespace vcl::win32 {

namespace {

// Holds the backend in a static member so that the free function testBackend() can reach it. The
// pointer is set only between SetUp and TearDown, so nothing may use the backend from a static
// initializer.
class Win32Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        registerProgramAssets();
        backend_ = std::make_unique<Win32Backend>();
        // The test process pumps messages itself, after each action, instead of staying in the
        // program's own loop.
        backend_->leaveLoopToCaller(true);
        setBackend(backend_.get());
    }
    void TearDown() override {
        // The application is reset while the backend is still attached. The backend is then
        // detached before it is destroyed, because setBackend was given only a raw pointer.
        Application->reset();
        setBackend(nullptr);
        backend_.reset();
    }
    static Win32Backend& backend() { return *backend_; }

  private:
    static inline std::unique_ptr<Win32Backend> backend_;
};

// The variable exists so that its initializer runs before main does. GoogleTest takes ownership of
// the environment, so it is not deleted here.
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new Win32Environment);

TComponent* component(const std::string& formName, const std::string& name) {
    TComponent* found = modelForm(formName)->FindComponent(name);
    if (!found) {
        throw std::invalid_argument("no component " + formName + "." + name);
    }
    return found;
}

// Key state for the keys a shortcut holds down, as the loop's
// TranslateAccelerator reads it.
void holdModifiers(uint16_t shortCut, bool down) {
    BYTE keys[256] = {};
    // The thread's present table is read first so that keys other than the three modifiers keep
    // their state. The high bit, 0x80, means held down. For a Ctrl shortcut VK_CONTROL becomes
    // 0x80 while Shift and Alt become 0; with down false all three become 0.
    GetKeyboardState(keys);
    const BYTE state = down ? 0x80 : 0;
    keys[VK_SHIFT] = (shortCut & scShift) ? state : 0;
    keys[VK_CONTROL] = (shortCut & scCtrl) ? state : 0;
    keys[VK_MENU] = (shortCut & scAlt) ? state : 0;
    SetKeyboardState(keys);
}

} // namespace

Win32Backend& testBackend() {
    return Win32Environment::backend();
}

TForm* modelForm(const std::string& name) {
    // The cast gives null both for an unknown name and for a component that is not a form, so the
    // two fail alike.
    auto* form = dynamic_cast<TForm*>(Application->FindComponent(name));
    if (!form) {
        throw std::invalid_argument("no form " + name);
    }
    return form;
}

HWND Win32Driver::hwnd(const std::string& form, const std::string& control) {
    // An empty control name means the form itself.
    const TComponent& wanted = control.empty() ? *modelForm(form) : *component(form, control);
    auto* window = static_cast<HWND>(testBackend().handle(wanted));
    if (!window || !IsWindow(window)) {
        throw std::runtime_error("no window for " + form + "." + control);
    }
    return window;
}

Win32Driver::Win32Driver() {
    // With no buffer the call returns the size including the terminator, with one it returns the
    // length without it. For a folder of 7 characters the string is made 8 long, then cut back to
    // 7.
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    startFolder_ = folder;
}

Win32Driver::~Win32Driver() {
    SetCurrentDirectoryW(startFolder_.c_str());
}

// The arguments as zuno.exe's main gives them: UTF-8, read wide.
void Win32Driver::startWith(const std::vector<std::string>& arguments) {
    resetProgram();
    DialogSeam::setUnattended(true);
    DialogSeam::setAnswersInRealDialogs(true);
    std::vector<String> commandLine{"zuno.exe"};
    // The arguments follow the program name, which takes the first place as argv[0] does. The
    // command line and the dialog settings must be in place before zunoMain() runs.
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    setCommandLine(commandLine);
    zunoMain();
    testBackend().processMessages();
}

void Win32Driver::click(const std::string& form, const std::string& control) {
    // The message is sent, not posted, so the click's handler has finished, with any modal dialog
    // it ran, before the next line.
    SendMessageA(hwnd(form, control), BM_CLICK, 0, 0);
    testBackend().processMessages();
}

// The command the menu sends, for an item that the real menu bar holds.
void Win32Driver::chooseMenu(const std::string& item) {
    auto* menuItem = dynamic_cast<TMenuItem*>(component("Form1", item));
    const unsigned id = menuItem ? testBackend().commandId(*menuItem) : 0;
    HWND main = hwnd("Form1");
    // An id that the menu bar does not hold gives -1. The search by command also covers the
    // submenus.
    if (id == 0 || GetMenuState(GetMenu(main), id, MF_BYCOMMAND) == UINT(-1)) {
        throw std::invalid_argument("no menu item " + item);
    }
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    testBackend().processMessages();
}

// A key posted to the focused control goes through the loop, whose
// accelerator table turns it into the menu command.
void Win32Driver::pressShortCut(uint16_t shortCut) {
    HWND main = hwnd("Form1");
    HWND target = GetFocus();
    // Focus in another top-level window, or none at all, would keep the key from the main form, so
    // the form itself then gets it.
    if (!target || GetAncestor(target, GA_ROOT) != main) {
        target = main;
    }
    const bool alt = shortCut & scAlt;
    const WPARAM key = shortCut & 0xFF;
    // The low bits are a repeat count of 1. Bit 29 says that Alt is held, which goes with the
    // WM_SYSKEY messages.
    const LPARAM flags = 1 | (alt ? (1 << 29) : 0);
    holdModifiers(shortCut, true);
    PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, flags);
    testBackend().processMessages();
    // The modifiers are let go only after the loop has handled the key down; released earlier, the
    // accelerator would not match.
    holdModifiers(shortCut, false);
    // Bits 30 and 31 mark a key that was down and is now being released.
    PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, flags | (3u << 30));
    testBackend().processMessages();
}

namespace {
// The letters still to type into the menus, each once a menu has opened:
// the system's menu loop reads them from the queue, and Wine opens the
// menu that Alt with a letter names only after a key of its own.
std::string lettersToType;
// Kept at namespace scope, like the letters, because a hook procedure has no parameter for data of
// its own.
HWND letterTarget = nullptr;

// The hook sees a sent message before its window does. Each popup about to open takes one letter:
// for "abc", Alt+a goes in directly, b is posted at the first popup and c at the next one.
LRESULT CALLBACK typeIntoOpenedMenu(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP && !lettersToType.empty()) {
        PostMessageW(letterTarget, WM_CHAR, static_cast<WPARAM>(lettersToType.front()), 1);
        lettersToType.erase(0, 1);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

void Win32Driver::chooseMenuByKeys(const std::string& letters) {
    letterTarget = hwnd("Form1", "PasswordEdit");
    SetForegroundWindow(hwnd("Form1"));
    SetFocus(letterTarget);
    // An empty string throws here, before the hook is installed, so no hook is left behind.
    lettersToType = letters.substr(1);
    // The hook covers this thread only, which is why no module handle is needed.
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, typeIntoOpenedMenu, nullptr, GetCurrentThreadId());
    PostMessageW(letterTarget, WM_SYSCHAR, static_cast<WPARAM>(letters.at(0)), 1 << 29);
    // The menu's own modal loop runs inside this call, so the hook must stay installed until it
    // returns.
    testBackend().processMessages();
    UnhookWindowsHookEx(hook);
    lettersToType.clear();
}

void Win32Driver::closeBox(const std::string& form) {
    // Takes the same way as the close button, through the system command, so the form's own close
    // handling decides what follows.
    SendMessageA(hwnd(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    testBackend().processMessages();
}

// Typed letter by letter as the keyboard would, in UTF-16.
void Win32Driver::type(const std::string& edit, const std::string& text) {
    HWND window = hwnd("Form1", edit);
    // WM_SETTEXT clears the edit even when it is read-only, unlike the keystrokes in typeIn().
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // A character outside the basic plane is two UTF-16 units and so arrives as two WM_CHAR
    // messages.
    for (wchar_t letter : wideFromUtf8(text)) {
        SendMessageW(window, WM_CHAR, letter, 1);
    }
    testBackend().processMessages();
}

// As the user replaces a text: all of it selected, erased, then typed; a
// read-only edit refuses each key.
void Win32Driver::typeIn(const std::string& form, const std::string& edit,
                         const std::string& text) {
    HWND window = hwnd(form, edit);
    // The range 0 to -1 selects the whole text, so a single backspace removes it all.
    SendMessageW(window, EM_SETSEL, 0, -1);
    SendMessageW(window, WM_CHAR, L'\b', 1);
    for (wchar_t letter : wideFromUtf8(text)) {
        SendMessageW(window, WM_CHAR, letter, 1);
    }
    testBackend().processMessages();
}

// The key goes to the focused control through the loop, as typed: the
// dialog keys see it first.
void Win32Driver::pressKey(const std::string& form, const std::string& control, Key key) {
    HWND target = hwnd(form, control);
    SetFocus(target);
    // Whatever the focus change set off is finished before the key is posted.
    testBackend().processMessages();
    // A key that is neither Tab nor Enter is sent as Escape.
    const WPARAM code = key == Key::Tab ? VK_TAB : key == Key::Enter ? VK_RETURN : VK_ESCAPE;
    PostMessageA(target, WM_KEYDOWN, code, 1);
    testBackend().processMessages();
    PostMessageA(target, WM_KEYUP, code, 1 | (3u << 30));
    testBackend().processMessages();
}

std::string Win32Driver::focusedControl(const std::string& form) {
    HWND focus = GetFocus();
    for (const TComponent* each : modelForm(form)->components()) {
        // The null check keeps a component without a window from matching when nothing has the
        // focus. Focus outside the form's components gives an empty name.
        if (focus && testBackend().handle(*each) == focus) {
            return each->Name;
        }
    }
    return "";
}

// Typed into the real dialog, which gives it to the layer as UTF-8.
void Win32Driver::answerFileDialog(const std::string& fileName) {
    // Has to be set before the click or menu command that opens the dialog, as those return only
    // after the dialog has closed.
    DialogSeam::answerNextFileDialog(fileName);
}

void Win32Driver::cancelFileDialog() {
    DialogSeam::cancelNextFileDialog();
}

// A DROPFILES block of wide names, as the shell hands a drop over.
HGLOBAL shellDropBlock(const std::vector<std::string>& fileNames) {
    std::wstring names;
    for (const std::string& name : fileNames) {
        names += wideFromUtf8(name) + L'\0';
    }
    // Each name ends in a null and one more ends the list. The names "ab" and "c" take 3 + 2 + 1 =
    // 6 wide characters, 12 bytes after the header.
    names += L'\0';
    const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    // GHND memory is movable, so it must be locked to get a pointer, and zeroed, so the fields not
    // set below stay 0.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset from the start of the block to the first name.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {20, 20};
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

// As the older message, which the window frees with DragFinish.
void Win32Driver::dropFiles(const std::vector<std::string>& fileNames) {
    HGLOBAL memory = shellDropBlock(fileNames);
    SendMessageW(hwnd("Form1"), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    testBackend().processMessages();
}

std::string Win32Driver::lastDialogInitialName() {
    // The last run counts. Before any dialog has run, this and the three getters below give an
    // empty text, 0 or false.
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? "" : runs.back().initialFileName;
}

int Win32Driver::lastDialogInitialFilterIndex() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? 0 : runs.back().initialFilterIndex;
}

std::string Win32Driver::lastDialogInitialFolder() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? "" : runs.back().initialDir;
}

bool Win32Driver::lastDialogSaves() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return !runs.empty() && runs.back().save;
}

// Text and caption as the real box showed them, when it was closed.
std::vector<ShownMessage> Win32Driver::messages() {
    std::vector<ShownMessage> shown;
    for (const ShownBox& box : DialogSeam::boxes()) {
        // A box without an owner is reported with an empty owner name.
        shown.push_back({box.owner ? box.owner->Name : "", box.onScreenText, box.onScreenCaption,
                         box.flags, box.errorBox});
    }
    return shown;
}

bool Win32Driver::visible(const std::string& form) {
    return IsWindowVisible(hwnd(form));
}

std::string Win32Driver::caption(const std::string& form, const std::string& control) {
    return windowTextUtf8(hwnd(form, control));
}

std::string Win32Driver::text(const std::string& form, const std::string& control) {
    return windowTextUtf8(hwnd(form, control));
}

bool Win32Driver::enabled(const std::string& form, const std::string& control) {
    // A menu item has no window of its own, so its state is asked of the form's menu bar.
    if (auto* item = dynamic_cast<TMenuItem*>(component(form, control))) {
        const UINT state =
            GetMenuState(GetMenu(hwnd(form)), testBackend().commandId(*item), MF_BYCOMMAND);
        return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    return IsWindowEnabled(hwnd(form, control));
}

bool Win32Driver::checked(const std::string& item) {
    auto* menuItem = dynamic_cast<TMenuItem*>(component("Form1", item));
    const UINT state =
        GetMenuState(GetMenu(hwnd("Form1")), testBackend().commandId(*menuItem), MF_BYCOMMAND);
    // The test for -1 is needed: that value has all bits set, so a missing item would otherwise
    // read as checked.
    return state != UINT(-1) && (state & MF_CHECKED) != 0;
}

bool Win32Driver::readOnly(const std::string& form, const std::string& edit) {
    return (GetWindowLongW(hwnd(form, edit), GWL_STYLE) & ES_READONLY) != 0;
}

std::vector<std::string> Win32Driver::items(const std::string& form, const std::string& list) {
    HWND window = hwnd(form, list);
    const auto count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
    std::vector<std::string> all;
    // A failed count is -1, which leaves the result empty.
    for (int i = 0; i < count; ++i) {
        // The length leaves out the terminator that LB_GETTEXT also writes; it lands on the
        // string's own terminating null. An item of 3 characters gets a string of size 3.
        std::wstring item(static_cast<size_t>(SendMessageW(window, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(window, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        all.push_back(utf8FromWide(item));
    }
    return all;
}

int Win32Driver::itemIndex(const std::string& form, const std::string& list) {
    const auto selected = static_cast<int>(SendMessageW(hwnd(form, list), LB_GETCURSEL, 0, 0));
    return selected == LB_ERR ? -1 : selected;
}

// A click in the middle of the item, as the mouse gives it.
void Win32Driver::selectItem(const std::string& form, const std::string& list, int index) {
    HWND window = hwnd(form, list);
    RECT item = {};
    // This first call checks the index, so a wrong one throws even when the list is disabled.
    if (SendMessageW(window, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)) ==
        LB_ERR) {
        throw std::invalid_argument("no item " + std::to_string(index) + " in " + list);
    }
    // Messages sent straight to the window would reach it even when disabled, so that case is
    // sorted out here.
    if (!IsWindowEnabled(window)) {
        return; // the mouse does not reach it
    }
    // Scrolling brings the item into view and may move it, so its rectangle is read again. One
    // from 0 to 100 across and 16 to 32 down is clicked at (50, 24).
    SendMessageW(window, LB_SETTOPINDEX, WPARAM(index), 0);
    SendMessageW(window, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
    testBackend().processMessages();
}

int Win32Driver::position(const std::string& form, const std::string& control) {
    return static_cast<int>(SendMessageW(hwnd(form, control), PBM_GETPOS, 0, 0));
}

void Win32Driver::duringNextRun(std::function<void()> act) {
    DialogSeam::actDuringNextRun(std::move(act));
}

void Win32Driver::invalidate(const std::string& form) {
    // Messages are not processed here, so the paint stays pending and awaitsPaint() can see it.
    InvalidateRect(hwnd(form), nullptr, TRUE);
}

bool Win32Driver::awaitsPaint(const std::string& form) {
    // FALSE leaves the background unerased, so asking does not draw anything.
    return GetUpdateRect(hwnd(form), nullptr, FALSE) != 0;
}

bool Win32Driver::terminated() {
    return Application->Terminated;
}

std::string Win32Driver::applicationTitle() {
    return Application->Title;
}

} // namespace vcl::win32

// The folder current at this call is the one that the driver goes back to when it is destroyed.
std::unique_ptr<UiDriver> makeUiDriver() {
    return std::make_unique<vcl::win32::Win32Driver>();
}
