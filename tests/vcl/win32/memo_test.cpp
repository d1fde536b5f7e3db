// The Win32 memo of our own drawing: its rows against a fresh layout after
// every kind of edit, its wrapping, and the window's editing, undo,
// clipboard and scrolling as the edit control behaves.
#include "vcl/win32/win32_api.h"

#include "vcl/win32/win32_memo.h"
#include "vcl/win32/win32_memo_text.h"
#include "vcl/win32/win32_memo_window.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <cwchar>
#include <string>
#include <vector>

namespace vcl::win32 {
namespace {

// Every letter 10 pixels, tabs every 40: a row of 100 pixels holds ten.
CharWidths tenPixels() {
    // The callback fills 256 widths at a time and ignores its first argument, so each block asked
    // for comes out the same.
    return CharWidths([](unsigned, int* widths) { std::fill_n(widths, 256, 10); }, 40);
}

// Cuts each row out of the whole text by its start and end. The end lies before the line end
// characters, so CR and LF do not appear in the result, while spaces at a wrap do.
std::vector<std::wstring> rowsOf(const MemoText& text) {
    std::vector<std::wstring> rows;
    for (size_t i = 0; i < text.rowCount(); ++i) {
        const Row row = text.row(i);
        rows.emplace_back(text.text().data() + row.start, row.end - row.start);
    }
    return rows;
}

// The layout is set first, then the text, and wrapRest() finishes the wrapping so that the rows
// can be compared as a whole. The widths are passed by address, and each test keeps them in a
// local that outlives the memo.
MemoText laidOut(const std::wstring& text, const CharWidths& widths) {
    MemoText memo;
    memo.setLayout(&widths, 100);
    memo.assign(WideText(text.c_str()));
    memo.wrapRest();
    return memo;
}

TEST(MemoText, WrapsAfterSpacesInsideLongWordsAndAtTabStops) {
    const CharWidths widths = tenPixels();
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> rows;
    } cases[] = {
        {L"", {L""}},
        {L"aaaa bbbb cccc", {L"aaaa bbbb ", L"cccc"}},
        {L"abcdefghijklmno", {L"abcdefghij", L"klmno"}},
        {L"one\r\n\r\ntwo\r\n", {L"one", L"", L"two", L""}},
        {L"lone\nfeed", {L"lone", L"feed"}},
        {L"a\tb\tc\td", {L"a\tb\tc\t", L"d"}},                 // a tab reaches the next stop
        {L"word          next", {L"word          ", L"next"}}, // spaces hang
    };
    // In the second case "aaaa bbbb " is ten letters, exactly 100 pixels, so cccc starts a row. In
    // the tab case c ends at 90 and its tab reaches 120; like the hanging spaces it stays on the
    // row, and d moves down.
    for (const auto& each : cases) {
        EXPECT_EQ(rowsOf(laidOut(each.text, widths)), each.rows);
    }
}

// Any edit leaves the rows a layout of the new text from scratch gives.
TEST(MemoText, EditsKeepTheRowsOfAFreshLayout) {
    const CharWidths widths = tenPixels();
    // Positions for the edits below: the first line is 0 to 18 and its line end 18 to 20, "second"
    // starts at 20, the empty line at 28, the fourth line at 30 and "last" at 62; the text is 66
    // long.
    const std::wstring start = L"first line of text\r\nsecond\r\n\r\nfourth line is longer than "
                               L"ten\r\nlast";
    const struct {
        size_t from, to;
        const wchar_t* with;
    } edits[] = {
        {0, 0, L"x"},
        {5, 5, L"\r\n"},
        {18, 20, L""},
        {18, 19, L""},
        {3, 40, L"ab\r\ncd"},
        {0, 62, L""},
        {62, 62, L"\r\nmore"},
        {28, 28, L"\r\n\r\n\r\n"},
        {7, 28, L"one long word without any space"},
    };
    // Each edit starts from a fresh memo, so none depends on the one before. Removing 18 to 20
    // joins two lines, while removing only 18 to 19 leaves a bare line feed, which still ends the
    // line.
    for (const auto& edit : edits) {
        MemoText memo = laidOut(start, widths);
        memo.replace(edit.from, edit.to, edit.with);
        std::wstring expected = start;
        // The memo takes a start and an end, but std::wstring takes a start and a count.
        expected.replace(edit.from, edit.to - edit.from, edit.with);
        EXPECT_EQ(std::wstring(memo.text().c_str()), expected);
        EXPECT_EQ(rowsOf(memo), rowsOf(laidOut(expected, widths)))
            << "replacing " << edit.from << ".." << edit.to;
    }
}

TEST(MemoText, PositionsAndPixelsOfARow) {
    const CharWidths widths = tenPixels();
    // The rows are 0 to 10, 10 to 14 and, after the line end at 14 and 15, the one from 16 on.
    // There x is at 16, the tab at 17 and y at 18.
    const MemoText memo = laidOut(L"aaaa bbbb cccc\r\nx\ty", widths);
    EXPECT_EQ(memo.rowOf(9), 0u);
    EXPECT_EQ(memo.rowOf(10), 1u); // a wrapped row's end starts the next
    EXPECT_EQ(memo.rowOf(14), 1u); // a line's end is its last row's
    EXPECT_EQ(memo.rowOf(16), 2u);
    EXPECT_EQ(memo.xOf(memo.row(2), 18), 40); // after the tab
    // The nearer letter edge wins: 24 is closer to 20, which is position 2, and 26 is closer to
    // 30, which is position 3.
    EXPECT_EQ(memo.positionAt(memo.row(0), 24), 2u);
    EXPECT_EQ(memo.positionAt(memo.row(0), 26), 3u);
    // Position 10 would belong to the next row, so a wrapped row stops at 9. The line's last row
    // can give its real end, 14.
    EXPECT_EQ(memo.positionAt(memo.row(0), 1000), 9u); // stays on its row
    EXPECT_EQ(memo.positionAt(memo.row(1), 1000), 14u);
}

TEST(MemoText, TextConvertsBothWaysAndFallsBackToWindows1250) {
    bool utf8 = true;
    // The input holds a two-byte letter, a plain one and a four-byte one that becomes a surrogate
    // pair in UTF-16. utf8 is an output that tells which reading was used.
    const WideText wide = memoWide("\xc5\xbe\x61\xf0\x9f\x98\x80\r\n", utf8);
    EXPECT_TRUE(utf8);
    EXPECT_EQ(std::wstring(wide.c_str()), std::wstring(L"\u017ea\U0001F600\r\n"));
    EXPECT_EQ(memoUtf8(wide), "\xc5\xbe\x61\xf0\x9f\x98\x80\r\n");
    // The byte 9e cannot begin a UTF-8 sequence, so the whole text is read as Windows-1250
    // instead.
    const WideText czech = memoWide("\x9e\x6c\x75\x9d", utf8); // žluť
    EXPECT_FALSE(utf8);
    EXPECT_EQ(std::wstring(czech.c_str()), std::wstring(L"\u017elu\u0165"));
    // Half a surrogate pair has no UTF-8 form; it comes out as the replacement character U+FFFD,
    // the bytes ef bf bd.
    EXPECT_EQ(memoUtf8(WideText(L"a\xd800z")), "a\xef\xbf\xbdz");
}

// A memo window alone on a parent that counts its notifications.
class MemoWindowTest : public ::testing::Test {
  protected:
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
        // A control reports to its parent by WM_COMMAND with the notification code in the high
        // word.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            ++changes;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void SetUp() override {
        WNDCLASSW parentClass = {};
        parentClass.lpfnWndProc = parentProcedure;
        parentClass.hInstance = GetModuleHandleW(nullptr);
        parentClass.lpszClassName = L"ZunoMemoTestParent";
        // Runs before each test. When several run in one process the class already exists from the
        // second on, and the call then fails without effect on the windows made below.
        RegisterClassW(&parentClass);
        parent = CreateWindowExW(0, L"ZunoMemoTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        memo = CreateWindowExW(WS_EX_CLIENTEDGE, MemoWindow::className(), L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 100, parent,
                               reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        ShowWindow(parent, SW_SHOW);
        SetFocus(memo);
        // Reset last, so that nothing reported while the windows were created, given a font and
        // focused counts as a change made by the test.
        changes = 0;
    }
    // The memo is a child window and is destroyed together with its parent.
    void TearDown() override { DestroyWindow(parent); }

    std::wstring text() const {
        // The extra character is room for the terminator; resizing to the count actually copied
        // drops it again.
        std::wstring text(size_t(GetWindowTextLengthW(memo)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(memo, text.data(), int(text.size()))));
        return text;
    }
    // Goes straight to the window procedure, without a message loop or key translation. Enter is
    // therefore \r, Backspace \b, and the Ctrl letters are their control codes.
    void type(const std::wstring& letters) const {
        for (const wchar_t c : letters) {
            SendMessageW(memo, WM_CHAR, c, 1);
        }
    }
    void key(WPARAM key) const { SendMessageW(memo, WM_KEYDOWN, key, 1); }
    std::pair<DWORD, DWORD> selection() const {
        DWORD start = 0;
        DWORD end = 0;
        // Read through the two pointers, since the message's return value has only 16 bits for
        // each end.
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // Static because the window procedure is a plain callback with no fixture object to reach;
    // being shared between tests, it has to be reset in SetUp.
    static inline int changes = 0;
    HWND parent = nullptr;
    HWND memo = nullptr;
};

TEST_F(MemoWindowTest, TypesDeletesAndUndoesAsTheEditControl) {
    type(L"ab\rcd");
    EXPECT_EQ(text(), L"ab\r\ncd");
    // One change for each key: Enter inserts two characters but counts once, so a, b, Enter, c and
    // d make five.
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(SendMessageW(memo, EM_GETMODIFY, 0, 0));
    // From the end at 6 two steps left reach 4, just after the line end, where Backspace removes
    // both of its characters.
    key(VK_LEFT);
    key(VK_LEFT);
    type(L"\b"); // the line end goes whole
    EXPECT_EQ(text(), L"abcd");
    key(VK_DELETE);
    EXPECT_EQ(text(), L"abd");
    SendMessageW(memo, EM_SETSEL, 1, 3);
    type(L"X");
    EXPECT_EQ(text(), L"aX");
    ASSERT_TRUE(SendMessageW(memo, EM_CANUNDO, 0, 0));
    // Typing over a selection is undone in one step: X goes and bd returns, selected from 1 to 3.
    SendMessageW(memo, EM_UNDO, 0, 0);
    EXPECT_EQ(text(), L"abd");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{1, 3})); // the restored text
    SendMessageW(memo, EM_UNDO, 0, 0);                       // and redone
    EXPECT_EQ(text(), L"aX");
    SendMessageW(memo, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageW(memo, EM_CANUNDO, 0, 0));
}

TEST_F(MemoWindowTest, SettingTheTextStartsAfresh) {
    type(L"typed");
    SetWindowTextW(memo, L"new\r\ntext");
    EXPECT_EQ(text(), L"new\r\ntext");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_FALSE(SendMessageW(memo, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageW(memo, EM_CANUNDO, 0, 0));
    EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 2);
    // An end of -1 means the end of the text, here 3 letters, 2 for the line end and 4 letters, so
    // 9.
    SendMessageW(memo, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 9}));
}

TEST_F(MemoWindowTest, CutAndPasteGoThroughTheClipboardWithLineEndsMadeCrLf) {
    SetWindowTextW(memo, L"one two");
    SendMessageW(memo, EM_SETSEL, 0, 4);
    SendMessageW(memo, WM_CUT, 0, 0);
    EXPECT_EQ(text(), L"two");
    key(VK_END);
    SendMessageW(memo, WM_PASTE, 0, 0);
    EXPECT_EQ(text(), L"twoone ");
    ASSERT_TRUE(OpenClipboard(memo));
    EmptyClipboard();
    // Clipboard memory must be movable, and sizeof of the literal includes the terminator that
    // CF_UNICODETEXT requires.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof L"a\nb\rc");
    std::wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), L"a\nb\rc");
    GlobalUnlock(memory);
    // From here on the system owns the memory, so the test does not free it.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    // With everything selected, the paste replaces the whole text; the lone line feed and the lone
    // carriage return each become a full CR LF.
    SendMessageW(memo, WM_CHAR, 0x01, 1); // Ctrl+A
    SendMessageW(memo, WM_CHAR, 0x16, 1); // Ctrl+V
    EXPECT_EQ(text(), L"a\r\nb\r\nc");
}

// A press, a drag and a release select; past the last row the selection
// runs to the text's end; a double click takes the word.
TEST_F(MemoWindowTest, TheMouseSelectsByDraggingAndAWordByDoubleClick) {
    SetWindowTextW(memo, L"alpha beta\r\ngamma");
    SendMessageW(memo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(GetCapture(), memo);
    // Far to the right on the first row means its end, 10. The later move below the last row gives
    // 17: ten letters, the line end and five more.
    SendMessageW(memo, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1000, 1));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 10}));
    SendMessageW(memo, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1000, 1000));
    SendMessageW(memo, WM_LBUTTONUP, 0, MAKELPARAM(1000, 1000));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 17}));
    EXPECT_NE(GetCapture(), memo);
    // After the release a move must leave the selection alone, even though the pointer is back at
    // the start.
    SendMessageW(memo, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)); // no button: no change
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 17}));
    SendMessageW(memo, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 5}));
}

// The edit control's menu: a letter typed while it is open chooses.
TEST_F(MemoWindowTest, ContextMenuCopiesAndSelectsAll) {
    SetWindowTextW(memo, L"one two");
    SendMessageW(memo, EM_SETSEL, 0, 3);
    // Queued before the menu is asked for, because the call that opens it comes back only when the
    // menu has closed.
    PostMessageW(memo, WM_CHAR, L'k', 1); // Kopírovat
    SendMessageW(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), MAKELPARAM(20, 20));
    // Moves the caret to 7 and drops the selection, so the copied word is added at the end rather
    // than pasted over itself.
    key(VK_END);
    SendMessageW(memo, WM_PASTE, 0, 0);
    EXPECT_EQ(text(), L"one twoone");
    PostMessageW(memo, WM_CHAR, L'a', 1); // Vybrat vše
    // A position of -1, -1 is how the system reports a menu asked for from the keyboard.
    SendMessageW(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), MAKELPARAM(-1, -1));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 10}));
}

// What a screen reader reads: editable text named by its form's caption,
// not by the text, and the text as its value.
TEST_F(MemoWindowTest, ScreenReadersFindEditableTextNamedByItsForm) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    SetWindowTextW(parent, L" Obsah souboru: dopis.txt");
    SetWindowTextW(memo, L"V\u00e1\u017een\u00e1 pan\u00ed");
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(memo, DWORD(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    VARIANT self = {};
    // CHILDID_SELF asks about the object itself rather than one of its children.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role = {};
    ASSERT_EQ(object->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    BSTR name = nullptr;
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    ASSERT_EQ(object->get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::wstring(name), L" Obsah souboru: dopis.txt");
    EXPECT_EQ(std::wstring(value), L"V\u00e1\u017een\u00e1 pan\u00ed");
    VARIANT state = {};
    ASSERT_EQ(object->get_accState(self, &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE);
    // The strings belong to the caller and are freed here, and the object is released before COM
    // is shut down.
    SysFreeString(name);
    SysFreeString(value);
    object->Release();
    CoUninitialize();
}

// The scroll bar spans the rows on screen, wrapped lines counted; the
// caret brought into view moves the first visible row.
TEST_F(MemoWindowTest, ScrollsByRowsOverWrappedLines) {
    std::wstring lines;
    for (int i = 0; i < 50; ++i) {
        lines +=
            L"a line long enough to wrap in a memo this narrow " + std::to_wstring(i) + L"\r\n";
    }
    SetWindowTextW(memo, lines.c_str());
    const auto rows = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    // 50 lines of at least two rows each, with the empty row after the last line end, make at
    // least 101.
    EXPECT_GT(rows, 100);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(memo, SB_VERT, &info);
    // nMax is the index of the last row, so the count is one more.
    EXPECT_EQ(info.nMax + 1, rows);
    EXPECT_EQ(info.nPos, 0);
    key(VK_NEXT);
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), LRESULT(info.nPage));
    SendMessageW(memo, EM_SETSEL, lines.size(), lines.size());
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
    GetScrollInfo(memo, SB_VERT, &info);
    // At the end the last page is full: with 151 rows and 6 to a page, the first visible row would
    // be 145.
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), rows - LRESULT(info.nPage));
    EXPECT_EQ(info.nPos, rows - LRESULT(info.nPage));
    SendMessageW(memo, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

} // namespace
} // namespace vcl::win32
