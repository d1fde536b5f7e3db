#include "vcl/win32/win32_dialogs.h"

#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <dlgs.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace vcl::win32 {

// The layer's option bits are the system's flags.
static_assert(ofReadOnly == OFN_READONLY && ofHideReadOnly == OFN_HIDEREADONLY &&
              ofAllowMultiSelect == OFN_ALLOWMULTISELECT && ofFileMustExist == OFN_FILEMUSTEXIST &&
              ofEnableSizing == OFN_ENABLESIZING);

namespace {

enum class Expecting { Nothing, FileDialog, Box };

struct CloserState {
    bool closing = false;
    std::deque<std::optional<std::wstring>> answers;
    std::vector<ClosedBox> closed;
    Expecting expecting = Expecting::Nothing;
    std::vector<HWND> handled;
};

CloserState& closer() {
    static CloserState state;
    return state;
}

bool isShownDialog(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return IsWindowVisible(window) && lstrcmpA(className, "#32770") == 0;
}

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    const auto& handled = closer().handled;
    if (isShownDialog(window) &&
        std::find(handled.begin(), handled.end(), window) == handled.end()) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The box's text is its longest static; its icon a static with SS_ICON.
BOOL CALLBACK readBoxChild(HWND child, LPARAM boxRecord) {
    auto* box = reinterpret_cast<ClosedBox*>(boxRecord);
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) {
        return TRUE;
    }
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        box->hasIcon = true;
    } else {
        const std::string text = utf8FromWide(windowTextWide(child));
        if (text.size() > box->text.size()) {
            box->text = text;
        }
    }
    return TRUE;
}

ClosedBox readBox(HWND box) {
    ClosedBox record;
    record.caption = utf8FromWide(windowTextWide(box));
    record.owner = GetWindow(box, GW_OWNER);
    EnumChildWindows(box, readBoxChild, reinterpret_cast<LPARAM>(&record));
    return record;
}

void pressButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The name box is a combo box (cmb13) or an edit (edt1), by system.
void answerFileDialog(HWND dialog) {
    std::optional<std::wstring> answer;
    auto& answers = closer().answers;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (!answer) {
        pressButton(dialog, IDCANCEL);
        return;
    }
    for (int id : {cmb13, edt1}) {
        if (HWND nameBox = GetDlgItem(dialog, id)) {
            SetWindowTextW(nameBox, answer->c_str());
        }
    }
    pressButton(dialog, IDOK);
}

// Runs inside the modal loop of the dialog or box until the call returns;
// any further box (a warning of the dialog) is recorded and closed too.
void CALLBACK closeShownDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) {
        return;
    }
    CloserState& state = closer();
    state.handled.push_back(dialog);
    if (state.expecting == Expecting::FileDialog) {
        state.expecting = Expecting::Nothing;
        answerFileDialog(dialog);
        return;
    }
    state.expecting = Expecting::Nothing;
    state.closed.push_back(readBox(dialog));
    pressButton(dialog, IDOK);
    pressButton(dialog, IDCANCEL);
}

// Closes what the call shows while it runs, when the hook is on.
class ClosingScope {
  public:
    explicit ClosingScope(Expecting expecting) {
        if (closer().closing || DialogSeam::unattended()) {
            closer().expecting = expecting;
            closer().handled.clear();
            timer_ = SetTimer(nullptr, 0, 20, closeShownDialog);
        }
    }
    ~ClosingScope() {
        if (timer_) {
            KillTimer(nullptr, timer_);
            closer().expecting = Expecting::Nothing;
        }
    }
    ClosingScope(const ClosingScope&) = delete;
    ClosingScope& operator=(const ClosingScope&) = delete;

  private:
    UINT_PTR timer_ = 0;
};

} // namespace

void DialogCloser::setClosing(bool closing) {
    closer().closing = closing;
}
void DialogCloser::queueFileAnswer(std::optional<std::wstring> fileName) {
    closer().answers.push_back(std::move(fileName));
}
const std::vector<ClosedBox>& DialogCloser::closed() {
    return closer().closed;
}
void DialogCloser::forget() {
    closer().answers.clear();
    closer().closed.clear();
}

std::string openFileFilter(const String& filter) {
    std::string result = filter;
    for (char& c : result) {
        if (c == '|') {
            c = '\0';
        }
    }
    result.append(2, '\0');
    return result;
}

bool runOpenDialog(TOpenDialog& dialog, HWND owner) {
    const std::string filter = openFileFilter(dialog.Filter);
    // Long enough for any path the system allows.
    std::vector<char> fileName(32768, '\0');
    dialog.FileName.copy(fileName.data(), fileName.size() - 1);

    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
    request.lpstrFile = fileName.data();
    request.nMaxFile = static_cast<DWORD>(fileName.size());
    request.lpstrInitialDir = dialog.InitialDir.empty() ? nullptr : dialog.InitialDir.c_str();
    request.lpstrTitle = dialog.Title.empty() ? nullptr : dialog.Title.c_str();
    request.lpstrDefExt = dialog.DefaultExt.empty() ? nullptr : dialog.DefaultExt.c_str();
    request.Flags = dialog.Options | OFN_EXPLORER;

    ClosingScope closing(Expecting::FileDialog);
    if (!GetOpenFileNameA(&request)) {
        return false; // cancelled, or the dialog failed: nothing chosen
    }
    dialog.FileName = fileName.data();
    dialog.FilterIndex = static_cast<int>(request.nFilterIndex);
    return true;
}

void runMessageBox(HWND owner, const String& text, const String& caption, unsigned flags) {
    ClosingScope closing(Expecting::Box);
    MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

} // namespace vcl::win32
