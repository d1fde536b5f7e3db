// The list box, the read-only edit and the save dialog on real windows.
#include "win32_driver.h"

#include "support/widgets_form.h"
#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <filesystem>
#include <fstream>

namespace vcl::win32 {
namespace {

std::vector<std::string> shownItems(HWND list) {
    std::vector<std::string> all;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        all.push_back(utf8FromWide(item));
    }
    return all;
}

bool readOnly(HWND edit) {
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

class Win32Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.start();
        form = WidgetsForm::open();
        testBackend().processMessages();
    }
    Win32Driver ui;
    WidgetsForm* form = nullptr;
};

// Items as designed, unsorted, at the designed height, scrolling when
// they overflow; a designed Windows-1250 item shows in its letters.
TEST_F(Win32Widgets, ListBoxKeepsItsOrderHeightAndLetters) {
    HWND list = ui.hwnd("Widgets", "List");
    const auto style = [list] { return static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)); };
    EXPECT_EQ(style() & (LBS_NOTIFY | LBS_NOINTEGRALHEIGHT),
              DWORD(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT));
    EXPECT_EQ(style() & (LBS_SORT | WS_VSCROLL), 0u);
    RECT bounds;
    GetWindowRect(list, &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 95);
    form->List->Items->Add("\x8e"
                           "lu\x9d");
    form->List->Items->Add("a");
    EXPECT_EQ(shownItems(list), (std::vector<std::string>{"age1first", "klíč", "Žluť", "a"}));
    for (int i = 0; i < 8; ++i) {
        form->List->Items->Add("age1more");
    }
    EXPECT_TRUE(style() & WS_VSCROLL);
}

// Arrow keys choose as a click does; the program's own choice is no click.
TEST_F(Win32Widgets, KeysSelectAndTellTheProgram) {
    HWND list = ui.hwnd("Widgets", "List");
    form->List->ItemIndex = 0;
    SetFocus(list);
    testBackend().processMessages();
    for (int i = 0; i < 2; ++i) {
        PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageW(list, WM_KEYUP, VK_DOWN, 1 | (3u << 30));
        testBackend().processMessages();
    }
    EXPECT_EQ(form->List->ItemIndex.get(), 1); // two items: the second stays
    EXPECT_EQ(form->clicks.front(), 1);
    form->List->ItemIndex = -1;
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(Win32Widgets, ReadOnlyEditFollowsTheModelAndCopies) {
    HWND key = ui.hwnd("Widgets", "Key");
    EXPECT_TRUE(readOnly(key));
    SendMessageW(key, EM_SETSEL, 0, -1);
    SendMessageW(key, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE copied = GetClipboardData(CF_UNICODETEXT);
    const std::wstring text = copied ? static_cast<const wchar_t*>(GlobalLock(copied)) : L"";
    if (copied) {
        GlobalUnlock(copied);
    }
    CloseClipboard();
    EXPECT_EQ(utf8FromWide(text), "age1pq1public");
    // Painted white as the other edits, not in the form's grey.
    HDC dc = GetDC(key);
    const auto brush = SendMessageW(ui.hwnd("Widgets"), WM_CTLCOLORSTATIC,
                                    reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(key));
    ReleaseDC(key, dc);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    form->Key->ReadOnly = false;
    EXPECT_FALSE(readOnly(key));
    form->Key->ReadOnly = true;
    EXPECT_TRUE(readOnly(key));
}

// The system's dialog adds the default extension to a bare name.
TEST_F(Win32Widgets, SaveDialogAddsTheDefaultExtension) {
    const auto folder = std::filesystem::temp_directory_path();
    form->Save->DefaultExt = "txt";
    DialogSeam::answerNextFileDialog((folder / "zuno-klic").string());
    ASSERT_TRUE(form->Save->Execute());
    EXPECT_EQ(form->Save->FileName, (folder / "zuno-klic.txt").string());
    SetCurrentDirectoryA(folder.string().c_str()); // the dialog went there
}

// A user at the save dialog: types the name and presses Save; answers No
// to a prompt, then cancels the dialog.
struct SavingUser {
    std::wstring name;
    HWND dialog = nullptr;
    HWND prompt = nullptr;
    bool cancelled = false;
};

SavingUser& savingUser() {
    static SavingUser user;
    return user;
}

BOOL CALLBACK findOtherDialog(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && lstrcmpA(className, "#32770") == 0 &&
        window != savingUser().dialog) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void press(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void CALLBACK actAsSavingUser(HWND, UINT, UINT_PTR, DWORD) {
    SavingUser& user = savingUser();
    HWND shown = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findOtherDialog, reinterpret_cast<LPARAM>(&shown));
    if (!user.dialog && shown) {
        user.dialog = shown;
        for (int id : {cmb13, edt1}) {
            if (HWND nameBox = GetDlgItem(shown, id)) {
                SetWindowTextW(nameBox, user.name.c_str());
            }
        }
        press(shown, IDOK);
    } else if (user.dialog && !user.prompt && shown) {
        user.prompt = shown;
        press(shown, IDNO);
    } else if (user.prompt && !IsWindowVisible(user.prompt) && !user.cancelled) {
        user.cancelled = true;
        press(user.dialog, IDCANCEL);
    }
}

class SaveOverExisting : public Win32Widgets, public ::testing::WithParamInterface<bool> {};

// The system asks before an existing file is replaced when the options say
// so; a No leaves the dialog open, to be cancelled.
TEST_P(SaveOverExisting, AsksFirstOnlyWhenTold) {
    const bool prompt = GetParam();
    const auto file = std::filesystem::temp_directory_path() / "zuno-win32-existing.txt";
    std::ofstream(file, std::ios::binary) << "old";
    if (!prompt) {
        form->Save->Options &= ~ofOverwritePrompt;
    }
    DialogSeam::setUnattended(false);
    savingUser() = SavingUser{wideFromUtf8(file.string())};
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, actAsSavingUser);
    const bool saved = form->Save->Execute();
    KillTimer(nullptr, timer);
    EXPECT_EQ(saved, !prompt);
    EXPECT_EQ(savingUser().prompt != nullptr, prompt);
    SetCurrentDirectoryA(file.parent_path().string().c_str());
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Options, SaveOverExisting, ::testing::Bool());

} // namespace
} // namespace vcl::win32
