// The list box, the read-only edit and the save dialog on real windows.
#include "win32_driver.h"

#include "support/widgets_form.h"
#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vcl::win32
