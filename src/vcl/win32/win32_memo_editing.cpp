// The memo's editing: the caret and the selection, typing and deleting,
// the keys, the clipboard and the one level of undo.
#include "vcl/win32/win32_memo_window.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>

namespace vcl::win32 {

void MemoWindow::select(size_t anchor, size_t caret) {
    anchor_ = anchor;
    caret_ = caret;
    // -1 means no column is remembered; the next vertical move takes it from the caret.
    wantX_ = -1;
    placeCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// With extend the anchor stays where it was, so the selection reaches from it to the new caret, in
// either direction.
void MemoWindow::moveCaret(size_t pos, bool extend, bool keepColumn) {
    caret_ = pos;
    if (!extend) {
        anchor_ = pos;
    }
    if (!keepColumn) {
        wantX_ = -1;
    }
    // Ends the run of typed letters: what is typed next gets an undo step of its own, even if the
    // caret has come back to the same place.
    undo_.typing = false;
    ensureCaretVisible();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Typing goes on the undo of the letters typed just before it.
void MemoWindow::replaceSelection(std::wstring_view with, bool typing) {
    const size_t from = selectionStart();
    const size_t to = selectionEnd();
    // Delete at the end of the text comes here with nothing to do; returning now keeps the undo
    // step and modified_ as they were.
    if (from == to && with.empty()) {
        return;
    }
    // "a" typed at 5 records at 5, inserted 1. "b" then comes at 6, which is 5 + 1, so inserted
    // grows to 2 and one undo takes both away. A letter typed over a selection starts a new step,
    // as there is text to save.
    if (typing && undo_.can && undo_.typing && from == to && undo_.at + undo_.inserted == from) {
        undo_.inserted += with.size();
    } else {
        // Must be copied before text_.replace, which destroys it.
        WideText removed(text().data() + from, to - from);
        undo_ = {from, std::move(removed), with.size(), true, typing};
    }
    text_.replace(from, to, with);
    anchor_ = caret_ = from + with.size();
    wantX_ = -1;
    edited();
}

// What every change of the text by the user is followed by.
void MemoWindow::edited() {
    modified_ = true;
    updateScrollBar();
    ensureCaretVisible();
    InvalidateRect(hwnd_, nullptr, FALSE);
    valueChanged();
    // Told last, when the text, the caret and modified_ are already in their new state.
    notify(EN_CHANGE);
}

// A CR LF is one step for the caret.
size_t MemoWindow::characterBefore(size_t pos) const {
    if (pos == 0) {
        return 0;
    }
    // In "a", CR, LF, "b" the step back from 3 leads to 1, not between the CR and the LF.
    return pos >= 2 && text()[pos - 1] == L'\n' && text()[pos - 2] == L'\r' ? pos - 2 : pos - 1;
}

size_t MemoWindow::characterAfter(size_t pos) const {
    if (pos >= text().size()) {
        return text().size();
    }
    return pos + 1 < text().size() && text()[pos] == L'\r' && text()[pos + 1] == L'\n' ? pos + 2
                                                                                       : pos + 1;
}

namespace {
bool isWordCharacter(wchar_t c) {
    return IsCharAlphaNumericW(c) || c == L'_';
}
} // namespace

// Passes the separators first and then the word, so it stops at a word's start: in "one two" from
// 7 to 4, and from 4 to 0. Line ends count as separators.
size_t MemoWindow::wordBefore(size_t pos) const {
    while (pos > 0 && !isWordCharacter(text()[pos - 1])) {
        --pos;
    }
    while (pos > 0 && isWordCharacter(text()[pos - 1])) {
        --pos;
    }
    return pos;
}

// The word first, then the separators, to reach the next word's start: in "one two" from 0 to 4,
// then to the end at 7.
size_t MemoWindow::wordAfter(size_t pos) const {
    const size_t size = text().size();
    while (pos < size && isWordCharacter(text()[pos])) {
        ++pos;
    }
    while (pos < size && !isWordCharacter(text()[pos])) {
        ++pos;
    }
    return pos;
}

// Without a selection it makes one of a single step, so that replaceSelection does the removal and
// the undo. At the text's edge that selection is empty and nothing happens.
void MemoWindow::deleteAround(bool forward) {
    if (anchor_ == caret_) {
        anchor_ = forward ? characterAfter(caret_) : characterBefore(caret_);
    }
    replaceSelection(L"");
}

void MemoWindow::onChar(wchar_t c) {
    switch (c) {
    case 0x01: // Ctrl+A
        return select(0, text().size());
    case 0x03: // Ctrl+C
        return copy();
    case 0x16: // Ctrl+V
        return paste();
    case 0x18: // Ctrl+X
        copy();
        return replaceSelection(L"");
    case 0x1A: // Ctrl+Z
        return undo();
    case L'\b':
        return deleteAround(false);
    case L'\r':
        return replaceSelection(L"\r\n", true);
    default:
        // Drops the control codes not handled above, such as Tab and Esc, and 0x7F, which
        // Ctrl+Backspace sends.
        if (c >= 0x20 && c != 0x7F) {
            replaceSelection(std::wstring_view(&c, 1), true);
        }
        return;
    }
}

void MemoWindow::onKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Left or Right without Shift first drops the selection: with 3 to 8 selected, Left goes to 3
    // and Right to 8, even with Ctrl held.
    const bool collapse = anchor_ != caret_ && !shift;
    switch (key) {
    case VK_LEFT:
        return moveCaret(collapse  ? selectionStart()
                         : control ? wordBefore(caret_)
                                   : characterBefore(caret_),
                         shift);
    case VK_RIGHT:
        return moveCaret(collapse  ? selectionEnd()
                         : control ? wordAfter(caret_)
                                   : characterAfter(caret_),
                         shift);
    case VK_UP:
        return verticalMove(-1, shift);
    case VK_DOWN:
        return verticalMove(1, shift);
    case VK_PRIOR:
        // The view moves by a page and the caret by as many rows, so away from the text's ends it
        // keeps its height in the window. The signed cast lets 3 - 20 be -17 instead of wrapping.
        scrollTo(ptrdiff_t(top_) - visibleRows());
        return verticalMove(-visibleRows(), shift);
    case VK_NEXT:
        scrollTo(ptrdiff_t(top_) + visibleRows());
        return verticalMove(visibleRows(), shift);
    case VK_HOME:
        return moveCaret(control ? 0 : text_.row(text_.rowOf(caret_)).start, shift);
    case VK_END:
        // INT_MAX lies to the right of any letter, so positionAt gives the row's end.
        return moveCaret(control ? text().size()
                                 : text_.positionAt(text_.row(text_.rowOf(caret_)), INT_MAX),
                         shift);
    case VK_DELETE:
        if (shift) {
            copy();
            return replaceSelection(L"");
        }
        return deleteAround(true);
    case VK_INSERT:
        if (control) {
            return copy();
        }
        if (shift) {
            return paste();
        }
        return;
    default:
        return;
    }
}

void MemoWindow::verticalMove(ptrdiff_t rows, bool extend) {
    const size_t row = text_.rowOf(caret_);
    // Kept through a run of vertical moves, so that a caret passing over a short row returns to
    // its old column in the next long one.
    if (wantX_ < 0) {
        wantX_ = text_.xOf(text_.row(row), caret_);
    }
    // With 10 rows, 20 down from row 8 stops at 9 and 20 up stops at 0. Needs at least one row, or
    // the upper bound would be below the lower.
    const auto target =
        size_t(std::clamp<ptrdiff_t>(ptrdiff_t(row) + rows, 0, ptrdiff_t(text_.rowCount()) - 1));
    moveCaret(text_.positionAt(text_.row(target), wantX_), extend, true);
}

void MemoWindow::copy() const {
    const size_t from = selectionStart();
    const size_t count = selectionEnd() - from;
    if (count == 0 || !OpenClipboard(hwnd_)) {
        return;
    }
    // Also makes this window the clipboard's owner, which has to come before SetClipboardData.
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(wchar_t))) {
        auto* out = static_cast<wchar_t*>(GlobalLock(memory));
        std::copy_n(text().data() + from, count, out);
        out[count] = L'\0';
        GlobalUnlock(memory);
        // Once accepted, the memory belongs to the system; only a refused block is still ours to
        // free.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Line ends of any kind become CR LF, as in a loaded file.
void MemoWindow::paste() {
    if (!OpenClipboard(hwnd_)) {
        return;
    }
    WideText pasted;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* in = static_cast<const wchar_t*>(GlobalLock(memory))) {
            for (; *in; ++in) {
                // CR, LF and the pair each give one CR LF. The step below skips the LF of a pair,
                // so it is not counted twice; after a lone CR at the end, the terminator is still
                // seen.
                if (*in == L'\r' || *in == L'\n') {
                    pasted += L"\r\n";
                    in += in[0] == L'\r' && in[1] == L'\n';
                } else {
                    pasted += *in;
                }
            }
            GlobalUnlock(memory);
        }
    }
    // Closed before the text changes, so the clipboard is not held while EN_CHANGE is being
    // handled.
    CloseClipboard();
    replaceSelection(pasted);
}

// The edit control's one level: undoing again redoes.
void MemoWindow::undo() {
    if (!undo_.can) {
        return;
    }
    const size_t from = undo_.at;
    const size_t to = from + undo_.inserted;
    // The inserted text is saved before it is replaced, for the redo. After typing "ab" at 5, undo
    // removes it and keeps {5, "ab", 0}; undoing again puts it back and keeps {5, "", 2}.
    WideText undone(text().data() + from, to - from);
    text_.replace(from, to, undo_.removed);
    const size_t restored = undo_.removed.size();
    undo_ = {from, std::move(undone), restored, true, false};
    // Leaves the restored text selected.
    anchor_ = from;
    caret_ = from + restored;
    edited();
}

// A position just after a word still selects it: in "one two", 3 gives 0 to 3 and 5 gives 4 to 7.
// With no word on either side the selection is empty at pos.
void MemoWindow::selectWordAt(size_t pos) {
    size_t from = pos;
    size_t to = pos;
    while (from > 0 && isWordCharacter(text()[from - 1])) {
        --from;
    }
    while (to < text().size() && isWordCharacter(text()[to])) {
        ++to;
    }
    select(from, to);
}

// The edit control's menu, as a Czech Windows shows it; from the keyboard
// (Shift+F10, the menu key) at the caret.
void MemoWindow::onContextMenu(LPARAM point) {
    POINT at = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    // Both -1 is how the keyboard's request arrives; real points may be negative too, on a monitor
    // left of or above the main one.
    if (at.x == -1 && at.y == -1) {
        GetCaretPos(&at);
        ClientToScreen(hwnd_, &at);
    }
    SetFocus(hwnd_);
    const bool selected = anchor_ != caret_;
    // The message serves as the item's id, so a choice can be sent straight to the window. A null
    // text marks a separator.
    const struct {
        UINT message;
        const wchar_t* text;
        bool enabled;
    } items[] = {
        {WM_UNDO, L"&Zp\u011bt", undo_.can},
        {0, nullptr, false},
        {WM_CUT, L"&Vyjmout", selected},
        {WM_COPY, L"&Kop\u00edrovat", selected},
        {WM_PASTE, L"V&lo\u017eit", IsClipboardFormatAvailable(CF_UNICODETEXT) != 0},
        {WM_CLEAR, L"O&dstranit", selected},
        {0, nullptr, false},
        {EM_SETSEL, L"Vybr&at v\u0161e", !text().empty()},
    };
    HMENU menu = CreatePopupMenu();
    for (const auto& item : items) {
        if (!item.text) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), item.message, item.text);
        }
    }
    // TPM_RETURNCMD gives the chosen id back here instead of posting WM_COMMAND; 0 means the menu
    // was dismissed.
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                            at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    // Handled here because EM_SETSEL takes a range in its parameters, and the zeros sent for the
    // others would select nothing.
    if (chosen == EM_SETSEL) {
        select(0, text().size());
    } else if (chosen != 0) {
        SendMessageW(hwnd_, chosen, 0, 0);
    }
}

} // namespace vcl::win32
