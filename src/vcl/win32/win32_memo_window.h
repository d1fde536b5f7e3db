// The memo's window: a multi-line text control of our own drawing that
// takes the edit control's messages the layer and its tests use
// (WM_SETTEXT, WM_GETTEXT, EM_SETSEL, EM_GETSEL, EM_REPLACESEL,
// EM_GETMODIFY, EM_SETMODIFY, EM_CANUNDO, EM_UNDO, EM_EMPTYUNDOBUFFER,
// EM_SCROLLCARET, EM_GETFIRSTVISIBLELINE, EM_GETLINECOUNT, WM_CUT, WM_COPY,
// WM_PASTE, WM_CLEAR) and sends its parent EN_CHANGE, EN_SETFOCUS and
// EN_KILLFOCUS. It wraps at its width, scrolls by rows with its vertical
// scroll bar, and draws only the rows on screen, so a text of tens of
// megabytes shows at once. The editing is in win32_memo_editing.cpp.
//
// [x] typing, Enter, Backspace, Delete, the arrows, Home, End, Page Up and
//     Down, Ctrl with the arrows, Home and End; Shift extends the selection
// [x] the mouse: click, Shift+click, drag, double click on a word, wheel
// [x] Ctrl+A, Ctrl+C/X/V, Ctrl+Insert, Shift+Insert, Shift+Delete, Ctrl+Z
//     (one level, undone again by itself, as the edit control does)
// [x] the edit control's context menu, in Czech: Zpět, Vyjmout, Kopírovat,
//     Vložit, Odstranit, Vybrat vše
// [x] screen readers: editable text named by its form, its value the text,
//     value changes told (win32_memo_access); the caret is the system's
// [x] tab stops every eight average characters, disabled colours
// [ ] no wrapping (horizontal scrolling), the text pattern of UI
//     Automation, placing an input method's window
#pragma once

#include "vcl/win32/win32_api.h"
#include "vcl/win32/win32_memo_text.h"

namespace vcl::win32 {

class MemoWindow {
  public:
    // The window class, registered on first use.
    static const wchar_t* className();
    static MemoWindow* of(HWND window);
    // A copy of the text, for a screen reader that asks for it.
    static WideText textOf(HWND window);

    // The caret and the view at the start, unmodified, nothing to undo.
    void assign(WideText text);
    // More text at the end, as if it had come with the rest.
    void append(std::wstring_view more);
    const WideText& text() const { return text_.text(); }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

  private:
    friend LRESULT CALLBACK memoProcedure(HWND, UINT, WPARAM, LPARAM);
    explicit MemoWindow(HWND window) : hwnd_(window) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT editMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    void setFont(HFONT font);
    void relayout();
    int visibleRows() const;
    size_t maxTop() const;
    void scrollTo(ptrdiff_t top);
    void updateScrollBar();
    void onScroll(WPARAM request);
    void onWheel(int delta);
    void ensureCaretVisible();
    void placeCaret();

    size_t selectionStart() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    void select(size_t anchor, size_t caret);
    void moveCaret(size_t pos, bool extend, bool keepColumn = false);
    void replaceSelection(std::wstring_view with, bool typing = false);
    void edited();
    void deleteAround(bool forward);
    size_t characterBefore(size_t pos) const;
    size_t characterAfter(size_t pos) const;
    size_t wordBefore(size_t pos) const;
    size_t wordAfter(size_t pos) const;
    void onChar(wchar_t c);
    void onKeyDown(WPARAM key);
    void verticalMove(ptrdiff_t rows, bool extend);
    void copy() const;
    void paste();
    void onContextMenu(LPARAM point);
    void undo();

    size_t positionAt(LPARAM point) const;
    void onButtonDown(LPARAM point, bool extend);
    void onMouseMove(LPARAM point);
    void selectWordAt(size_t pos);

    void paint();
    void paintRow(HDC dc, const Row& row, int y) const;
    void notify(WORD code) const;
    void valueChanged() const;

    HWND hwnd_;
    MemoText text_;
    CharWidths widths_;
    HFONT font_ = nullptr;
    int lineHeight_ = 16;
    int margin_ = 2;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t top_ = 0;
    int wantX_ = -1; // the column kept by Up and Down
    int wheel_ = 0;
    bool modified_ = false;
    bool focused_ = false;
    bool selecting_ = false;
    struct Undo {
        size_t at = 0;
        WideText removed;
        size_t inserted = 0;
        bool can = false;
        bool typing = false;
    } undo_;
};

} // namespace vcl::win32
