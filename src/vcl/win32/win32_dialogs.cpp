#include "vcl/win32/win32_dialogs.h"

#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <dlgs.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vcl::win32 {

// The layer's option bits are the system's flags.
static_assert(ofReadOnly == OFN_READONLY && ofOverwritePrompt == OFN_OVERWRITEPROMPT &&
              ofHideReadOnly == OFN_HIDEREADONLY && ofAllowMultiSelect == OFN_ALLOWMULTISELECT &&
              ofFileMustExist == OFN_FILEMUSTEXIST && ofEnableSizing == OFN_ENABLESIZING);

namespace {

enum class Expecting { Nothing, FileDialog, Box };

// The windows the running call has shown, read or answered so far.
struct Watch {
    Expecting expecting = Expecting::Nothing;
    std::vector<HWND> handled;
    HWND answered = nullptr; // the file dialog, until it refuses the answer
    int ticksSinceAnswer = 0;
};

// About three seconds of the watch's ticks: far more than a dialog takes
// to close on its answer.
constexpr int kTicksToRefuse = 150;

Watch& watch() {
    static Watch state;
    return state;
}

bool isShownDialog(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return IsWindowVisible(window) && lstrcmpA(className, "#32770") == 0;
}

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    const auto& handled = watch().handled;
    if (isShownDialog(window) &&
        std::find(handled.begin(), handled.end(), window) == handled.end()) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct OnScreen {
    std::string text;    // UTF-8
    std::string caption; // UTF-8
};

// The box's text is its longest static that is not its icon.
BOOL CALLBACK readBoxChild(HWND child, LPARAM shown) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0 ||
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        return TRUE;
    }
    auto* box = reinterpret_cast<OnScreen*>(shown);
    std::string text = utf8FromWide(windowTextWide(child));
    if (text.size() > box->text.size()) {
        box->text = std::move(text);
    }
    return TRUE;
}

OnScreen readBox(HWND box) {
    OnScreen shown;
    shown.caption = utf8FromWide(windowTextWide(box));
    EnumChildWindows(box, readBoxChild, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

void pressButton(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The file type box (cmb1) tells the dialog of the new choice as the
// user's pick does: with the end of a selection (Wine listens for it) and
// a change of it.
void chooseFilter(HWND dialog, int filterIndex) {
    HWND types = GetDlgItem(dialog, cmb1);
    if (filterIndex <= 0 || !types) {
        return;
    }
    SendMessageW(types, CB_SETCURSEL, WPARAM(filterIndex - 1), 0);
    for (WORD code : {WORD(CBN_SELENDOK), WORD(CBN_SELCHANGE)}) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(types));
    }
}

// The queued answer, typed into the name box: a combo box (cmb13) or an
// edit (edt1), by system. With none queued an attended dialog is the
// user's.
void answerFileDialog(HWND dialog) {
    const std::optional<FileDialogAnswer> answer = DialogSeam::takeFileDialogAnswer();
    if (!answer) {
        if (DialogSeam::unattended()) {
            pressButton(dialog, IDCANCEL);
        }
        return;
    }
    if (!answer->confirmed) {
        pressButton(dialog, IDCANCEL);
        return;
    }
    watch().answered = dialog;
    chooseFilter(dialog, answer->filterIndex);
    const std::wstring name = wideFromUtf8(answer->fileName);
    for (int id : {cmb13, edt1}) {
        if (HWND nameBox = GetDlgItem(dialog, id)) {
            SetWindowTextW(nameBox, name.c_str());
        }
    }
    pressButton(dialog, IDOK);
}

// The box the layer asked for gets what it showed; any other (a warning
// of the file dialog) is recorded as shown by no one, so a test sees it.
void closeBox(HWND box, bool asked) {
    OnScreen shown = readBox(box);
    if (asked) {
        DialogSeam::noteOnScreen(std::move(shown.text), std::move(shown.caption));
    } else {
        ShownBox unasked;
        unasked.onScreenText = std::move(shown.text);
        unasked.onScreenCaption = std::move(shown.caption);
        DialogSeam::recordBox(std::move(unasked));
    }
    pressButton(box, IDOK);
    pressButton(box, IDCANCEL);
}

// An unattended file dialog still open long after its answer refused the
// name: cancelled, so the caller goes on (and a test fails) instead of
// waiting for a user.
void cancelRefusedAnswer() {
    Watch& state = watch();
    if (state.answered && DialogSeam::unattended() && IsWindowVisible(state.answered) &&
        ++state.ticksSinceAnswer > kTicksToRefuse) {
        pressButton(std::exchange(state.answered, nullptr), IDCANCEL);
    }
}

// Runs inside the modal loop of the dialog or box until the call returns.
void CALLBACK watchShownDialogs(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) {
        cancelRefusedAnswer();
        return;
    }
    Watch& state = watch();
    state.handled.push_back(dialog);
    const Expecting expected = std::exchange(state.expecting, Expecting::Nothing);
    if (expected == Expecting::FileDialog) {
        answerFileDialog(dialog);
    } else if (DialogSeam::unattended()) {
        closeBox(dialog, expected == Expecting::Box);
    }
}

// Watches what the call shows while it runs, when the seam has a part in
// it: closing boxes when unattended, answering the file dialog when the
// answers are given in real dialogs.
class WatchScope {
  public:
    explicit WatchScope(Expecting expecting) {
        const bool answering =
            expecting == Expecting::FileDialog && DialogSeam::answersInRealDialogs();
        if (answering || DialogSeam::unattended()) {
            watch() = Watch{expecting, {}, nullptr, 0};
            timer_ = SetTimer(nullptr, 0, 20, watchShownDialogs);
        }
    }
    ~WatchScope() {
        if (timer_) {
            KillTimer(nullptr, timer_);
            watch() = Watch{};
        }
    }
    WatchScope(const WatchScope&) = delete;
    WatchScope& operator=(const WatchScope&) = delete;

  private:
    UINT_PTR timer_ = 0;
};

} // namespace

std::wstring openFileFilter(const String& filter) {
    std::wstring result = wideFromModel(filter);
    for (wchar_t& c : result) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    result.append(2, L'\0');
    return result;
}

namespace {
// An empty text is no text: the dialog's own default.
const wchar_t* orNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}
} // namespace

namespace {
bool runFileDialog(TOpenDialog& dialog, HWND owner, bool save) {
    const std::wstring filter = openFileFilter(dialog.Filter);
    const std::wstring initialDir = wideFromModel(dialog.InitialDir);
    const std::wstring title = wideFromModel(dialog.Title);
    const std::wstring defaultExt = wideFromModel(dialog.DefaultExt);
    // Long enough for any path the system allows.
    std::vector<wchar_t> fileName(32768, L'\0');
    const std::wstring initialName = wideFromModel(dialog.FileName);
    initialName.copy(fileName.data(), fileName.size() - 1);

    OPENFILENAMEW request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
    request.lpstrFile = fileName.data();
    request.nMaxFile = static_cast<DWORD>(fileName.size());
    request.lpstrInitialDir = orNull(initialDir);
    request.lpstrTitle = orNull(title);
    request.lpstrDefExt = orNull(defaultExt);
    request.Flags = dialog.Options | OFN_EXPLORER;
    // A queued answer stands for the user's yes to replacing a file too.
    if (DialogSeam::answersInRealDialogs() && DialogSeam::pendingFileDialogAnswers() > 0) {
        request.Flags &= ~DWORD(OFN_OVERWRITEPROMPT);
    }

    WatchScope watching(Expecting::FileDialog);
    if (!(save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request))) {
        return false; // cancelled, or the dialog failed: nothing chosen
    }
    dialog.FileName = utf8FromWide(fileName.data());
    dialog.FilterIndex = static_cast<int>(request.nFilterIndex);
    return true;
}
} // namespace

bool runOpenDialog(TOpenDialog& dialog, HWND owner) {
    return runFileDialog(dialog, owner, false);
}

bool runSaveDialog(TSaveDialog& dialog, HWND owner) {
    return runFileDialog(dialog, owner, true);
}

void runMessageBox(HWND owner, const String& text, const String& caption, unsigned flags) {
    WatchScope watching(Expecting::Box);
    MessageBoxW(owner, wideFromModel(text).c_str(), wideFromModel(caption).c_str(), flags);
}

} // namespace vcl::win32
