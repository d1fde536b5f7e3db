/*
 * Runs a text control as one object per window, created and deleted by the window procedure. A
 * message goes first to the input and painting cases, then to those of the edit control, and what
 * neither takes goes to DefWindowProcW. The selection is kept as character positions but the top
 * of the view as a row index, so a new wrapping has to translate the latter. After a change of
 * text or layout, the scroll bar, the caret and the picture are brought up to date from the text
 * model.
 */
#include "vcl/win32/win32_memo_window.h"

#include "vcl/win32/win32_memo_access.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>

namespace vcl::win32 {

LRESULT CALLBACK memoProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE goes on to handle and from there to DefWindowProcW, whose TRUE lets the window
    // be created. Messages that come before it, such as WM_GETMINMAXINFO, find no object and get
    // the default answer.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new MemoWindow(window)));
    }
    MemoWindow* memo = MemoWindow::of(window);
    if (!memo) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // This is the window's last message. The pointer is cleared before the object goes, so
        // that a later lookup with of finds null and not freed memory.
        SetWindowLongPtrW(window, 0, 0);
        delete memo;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return memo->handle(message, wParam, lParam);
}

const wchar_t* MemoWindow::className() {
    // The static is initialised once, so later calls return the name without registering the class
    // again.
    static const wchar_t* const name = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        // Without CS_DBLCLKS the system sends a second WM_LBUTTONDOWN in place of
        // WM_LBUTTONDBLCLK, and no word would be selected.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = memoProcedure;
        // Room in each window for the pointer that memoProcedure stores at offset 0 and that of
        // reads back.
        windowClass.cbWndExtra = sizeof(MemoWindow*);
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        windowClass.lpszClassName = L"ZunoMemo";
        RegisterClassExW(&windowClass);
        return windowClass.lpszClassName;
    }();
    return name;
}

WideText MemoWindow::textOf(HWND window) {
    const MemoWindow* memo = of(window);
    return memo ? memo->text() : WideText();
}

// The window must be of this class; in another class offset 0 may hold something else or not
// exist.
MemoWindow* MemoWindow::of(HWND window) {
    return reinterpret_cast<MemoWindow*>(GetWindowLongPtrW(window, 0));
}

// The first screen is painted before the rest of a long text is wrapped.
void MemoWindow::assign(WideText text) {
    text_.assign(std::move(text));
    // Reset before the repaint below: the old positions may lie past the end of the new text.
    anchor_ = caret_ = top_ = 0;
    wantX_ = -1;
    modified_ = false;
    undo_ = {};
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (IsWindowVisible(hwnd_)) {
        RedrawWindow(GetParent(hwnd_), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    // The total of rows is known from here on, so the scroll bar is set after it. Row 0 stays at
    // the top whatever the remaining lines wrap to.
    text_.wrapRest();
    updateScrollBar();
    placeCaret();
    valueChanged();
}

void MemoWindow::append(std::wstring_view more) {
    // An empty range at the end makes this a pure insertion. The selection, the modified flag and
    // the undo step are left alone, and the parent gets no EN_CHANGE.
    text_.replace(text().size(), text().size(), more);
    updateScrollBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
    valueChanged();
}

void MemoWindow::valueChanged() const {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT MemoWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Says the background is done. paint fills the whole client area itself, and erasing first
        // would flicker.
        return 1;
    case WM_SIZE:
        relayout();
        return 0;
    case WM_SETFONT:
        setFont(reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam)) {
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE: {
        // Enter types a line end; Tab and Escape stay the dialog's.
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        // lParam is null when the dialog asks in general and not about one message.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_SETFOCUS:
        // Set before placeCaret, which does nothing without the focus. The system has one caret
        // for a thread's windows, so it is created here and destroyed when the focus leaves.
        focused_ = true;
        CreateCaret(hwnd_, nullptr, std::max(1, GetSystemMetrics(SM_CXBORDER)), lineHeight_);
        placeCaret();
        ShowCaret(hwnd_);
        InvalidateRect(hwnd_, nullptr, FALSE);
        notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        selecting_ = false;
        if (GetCapture() == hwnd_) {
            ReleaseCapture();
        }
        DestroyCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        notify(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_CHAR:
        onChar(static_cast<wchar_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onButtonDown(lParam, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        selectWordAt(positionAt(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        selecting_ = false;
        if (GetCapture() == hwnd_) {
            ReleaseCapture();
        }
        return 0;
    // Another window has taken the mouse, so the button's release may not arrive here; the drag
    // ends now.
    case WM_CAPTURECHANGED:
        selecting_ = false;
        return 0;
    case WM_MOUSEWHEEL:
        onWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        onScroll(wParam);
        return 0;
    case WM_CONTEXTMENU:
        onContextMenu(lParam);
        return 0;
    case WM_GETOBJECT:
        // Zero means that the request was not answered, and it goes on to the default handling.
        if (const LRESULT object = memoAccessibleObject(hwnd_, wParam, lParam, textOf)) {
            return object;
        }
        break;
    default:
        break;
    }
    bool handled = true;
    const LRESULT result = editMessage(message, wParam, lParam, handled);
    return handled ? result : DefWindowProcW(hwnd_, message, wParam, lParam);
}

// What the edit control answers to programs.
LRESULT MemoWindow::editMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_SETTEXT:
        assign(WideText(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
        notify(EN_CHANGE);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return LRESULT(text().size());
    case WM_GETTEXT: {
        // The count includes the closing zero: a buffer of 5 takes 4 characters. A count of 0 has
        // no room even for that, and subtracting 1 from it would wrap round.
        if (wParam == 0) {
            return 0;
        }
        const size_t count = std::min(size_t(wParam) - 1, text().size());
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        std::copy_n(text().data(), count, out);
        out[count] = L'\0';
        return LRESULT(count);
    }
    case EM_GETSEL:
        if (wParam) {
            *reinterpret_cast<DWORD*>(wParam) = DWORD(selectionStart());
        }
        if (lParam) {
            *reinterpret_cast<DWORD*>(lParam) = DWORD(selectionEnd());
        }
        // The result has 16 bits for each end, so larger positions are capped: a selection
        // 70000..70010 returns 65535 twice, while the pointers above receive the full values.
        return MAKELRESULT(std::min<size_t>(selectionStart(), 0xFFFF),
                           std::min<size_t>(selectionEnd(), 0xFFFF));
    case EM_SETSEL: {
        const auto start = static_cast<int>(wParam);
        const auto end = static_cast<int>(lParam);
        // A negative start drops the selection and leaves the caret in place; a negative end means
        // the end of the text, so 0 and -1 select everything. The start becomes the anchor and the
        // end the caret.
        if (start < 0) {
            select(caret_, caret_);
        } else {
            const size_t last = end < 0 ? text().size() : std::min(size_t(end), text().size());
            select(std::min(size_t(start), text().size()), last);
        }
        return 0;
    }
    case EM_REPLACESEL:
        replaceSelection(reinterpret_cast<const wchar_t*>(lParam));
        // A wParam of zero asks for a change that cannot be undone, so the undo step is dropped
        // after the replacement.
        if (!wParam) {
            undo_ = {};
        }
        return 0;
    case EM_GETMODIFY:
        return modified_;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return undo_.can;
    case EM_UNDO:
    case WM_UNDO:
        undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        undo_ = {};
        return 0;
    case EM_SCROLLCARET:
        ensureCaretVisible();
        return TRUE;
    // Lines in this message and the next are wrapped rows, not the lines between line feeds.
    case EM_GETFIRSTVISIBLELINE:
        return LRESULT(top_);
    case EM_GETLINECOUNT:
        return LRESULT(text_.rowCount());
    case EM_SETLIMITTEXT: // the model keeps the memo's capacity
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        // The copy comes first, while the selected text is still there.
        copy();
        replaceSelection(L"");
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        replaceSelection(L"");
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Tab stops every eight average characters and a margin of a third of one
// on each side, as the edit control keeps them.
void MemoWindow::setFont(HFONT font) {
    font_ = font;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // At least 1, because visibleRows and positionAt divide by it.
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
    margin_ = std::max<int>(1, metrics.tmAveCharWidth / 3);
    HWND window = hwnd_;
    // The new object starts with no cached pages, so no width of the old font survives. text_
    // keeps pointing at this same member, and relayout wraps with it again.
    widths_ = CharWidths(
        [window, font](unsigned first, int* widths) {
            // Runs later, when a page of characters is first needed, so it takes a device context
            // of its own. The font handle is kept, not copied, and has to stay valid as long as
            // the memo uses it.
            HDC measuring = GetDC(window);
            HGDIOBJ kept = SelectObject(measuring, font ? font : GetStockObject(DEFAULT_GUI_FONT));
            if (!GetCharWidth32W(measuring, first, first + 255, widths)) {
                // If measuring fails, 8 pixels a character still let the text wrap.
                std::fill_n(widths, 256, 8);
            }
            SelectObject(measuring, kept);
            ReleaseDC(window, measuring);
        },
        8 * std::max<int>(1, metrics.tmAveCharWidth));
    relayout();
}

// The row at the top stays at the top.
void MemoWindow::relayout() {
    // Read before setLayout, because a row index has a meaning only under one wrapping. If row 100
    // starts at character 5000 and the wider memo has that character in row 60, row 60 becomes the
    // top.
    const size_t topPosition = text_.row(top_).start;
    RECT client;
    GetClientRect(hwnd_, &client);
    // At least 1, because a width of 0 turns wrapping off in the text model.
    text_.setLayout(&widths_, std::max<int>(1, client.right - 2 * margin_));
    top_ = std::min(text_.rowOf(topPosition), maxTop());
    updateScrollBar();
    placeCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

int MemoWindow::visibleRows() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Whole rows: 100 pixels at 16 a row count as 6, and the strip below them is not included. At
    // least 1, so that paging still moves in a very low window.
    return std::max<int>(1, client.bottom / lineHeight_);
}

size_t MemoWindow::maxTop() const {
    const size_t rows = text_.rowCount();
    const auto visible = size_t(visibleRows());
    return rows > visible ? rows - visible : 0;
}

// Takes a signed row so that callers may overshoot: one row up from 0 asks for -1 and stays at 0.
// If the top does not change, nothing is redrawn.
void MemoWindow::scrollTo(ptrdiff_t top) {
    const size_t wanted = size_t(std::clamp<ptrdiff_t>(top, 0, ptrdiff_t(maxTop())));
    if (wanted != top_) {
        top_ = wanted;
        updateScrollBar();
        placeCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

// Shown, disabled, when everything fits, as a memo with a vertical bar has.
void MemoWindow::updateScrollBar() {
    if (!(GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL)) {
        return;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    // nMax is the last row, not the count. The bar stops at nMax - nPage + 1, which matches
    // maxTop: 10 rows with 6 visible give 9 - 6 + 1 = 4.
    info.nMax = int(std::min<size_t>(text_.rowCount() - 1, INT_MAX));
    info.nPage = UINT(visibleRows());
    info.nPos = int(std::min<size_t>(top_, INT_MAX));
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void MemoWindow::onScroll(WPARAM request) {
    const auto top = ptrdiff_t(top_);
    const ptrdiff_t page = visibleRows();
    switch (LOWORD(request)) {
    case SB_LINEUP:
        return scrollTo(top - 1);
    case SB_LINEDOWN:
        return scrollTo(top + 1);
    case SB_PAGEUP:
        return scrollTo(top - page);
    case SB_PAGEDOWN:
        return scrollTo(top + page);
    case SB_TOP:
        return scrollTo(0);
    case SB_BOTTOM:
        return scrollTo(ptrdiff_t(maxTop()));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit position: the message's is 16 bits.
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_VERT, &info);
        return scrollTo(info.nTrackPos);
    }
    // SB_ENDSCROLL lands here, when the view has already moved.
    default:
        return;
    }
}

void MemoWindow::onWheel(int delta) {
    // Stays 3 if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine wheels send parts of a notch, which add up here: three deltas of 50 make 150, one notch
    // of 120 with 30 kept. A positive delta moves towards the start of the text.
    wheel_ += delta;
    const int notches = wheel_ / WHEEL_DELTA;
    wheel_ %= WHEEL_DELTA;
    if (lines == WHEEL_PAGESCROLL) {
        lines = UINT(visibleRows());
    }
    scrollTo(ptrdiff_t(top_) - ptrdiff_t(notches) * ptrdiff_t(lines));
}

void MemoWindow::ensureCaretVisible() {
    const size_t row = text_.rowOf(caret_);
    const auto visible = size_t(visibleRows());
    if (row < top_) {
        scrollTo(ptrdiff_t(row));
    } else if (row >= top_ + visible) {
        // Scrolls just far enough to make the caret's row the last whole one: with 6 visible, row
        // 8 puts row 3 at the top.
        scrollTo(ptrdiff_t(row - visible + 1));
    }
    // Needed even after scrollTo, which places the caret only when the top has changed.
    placeCaret();
}

void MemoWindow::placeCaret() {
    if (!focused_) {
        return;
    }
    const size_t row = text_.rowOf(caret_);
    // The row at top_ + visibleRows() may show in part at the bottom edge, so it still gets the
    // caret. Further out the caret is moved outside the window, which leaves the count kept by
    // ShowCaret and HideCaret alone.
    if (row < top_ || row > top_ + size_t(visibleRows())) {
        SetCaretPos(-1000, -1000);
        return;
    }
    SetCaretPos(margin_ + text_.xOf(text_.row(row), caret_), int(row - top_) * lineHeight_);
}

size_t MemoWindow::positionAt(LPARAM point) const {
    const int y = GET_Y_LPARAM(point);
    // y is negative when a drag goes above the window. The division would round -5 / 16 to 0, so
    // the row above the top is chosen explicitly.
    const ptrdiff_t row = ptrdiff_t(top_) + (y < 0 ? -1 : y / lineHeight_);
    const auto index = size_t(std::clamp<ptrdiff_t>(row, 0, ptrdiff_t(text_.rowCount()) - 1));
    return text_.positionAt(text_.row(index), GET_X_LPARAM(point) - margin_);
}

void MemoWindow::onButtonDown(LPARAM point, bool extend) {
    // WM_SETFOCUS is handled before SetFocus returns, so the caret exists when moveCaret runs.
    SetFocus(hwnd_);
    moveCaret(positionAt(point), extend);
    selecting_ = true;
    // With the capture the memo gets the mouse's moves and its release outside the window too.
    SetCapture(hwnd_);
}

void MemoWindow::onMouseMove(LPARAM point) {
    if (selecting_) {
        moveCaret(positionAt(point), true);
    }
}

// Into a bitmap first, so that a repaint does not flicker.
void MemoWindow::paint() {
    PAINTSTRUCT paintStruct;
    HDC target = BeginPaint(hwnd_, &paintStruct);
    RECT client;
    GetClientRect(hwnd_, &client);
    HDC dc = CreateCompatibleDC(target);
    // Made from the window's context: a fresh memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours. A size of 0 would give such a bitmap too, so each
    // side is at least 1.
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max<int>(1, client.right),
                                            std::max<int>(1, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const bool enabled = IsWindowEnabled(hwnd_);
    SetDCBrushColor(dc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    Row row = text_.row(top_);
    // Past the last row rowAfter keeps returning an empty row at the text's end, and the test on
    // row.start stops there. An empty last line stops it as well, with nothing to draw.
    for (int y = 0; y < client.bottom && row.start < text().size(); y += lineHeight_) {
        paintRow(dc, row, y);
        row = text_.rowAfter(row);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    // The bitmap has to be out of the context before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(hwnd_, &paintStruct);
}

// The row in up to three runs: before, in and after the selection, which
// shows while the memo has the focus. Control characters draw as spaces.
void MemoWindow::paintRow(HDC dc, const Row& row, int y) const {
    const size_t count = row.end - row.start;
    WideText letters(count, L' ');
    std::vector<int> advances(count);
    int x = 0;
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text()[row.start + i];
        letters[i] = c < 0x20 ? L' ' : c;
        // The same widths that wrapped the row are handed to ExtTextOutW, so the letters stand
        // where xOf puts the caret. A tab is drawn as a space as wide as its advance.
        advances[i] = widths_.advance(c, x);
        x += advances[i];
    }
    const bool enabled = IsWindowEnabled(hwnd_);
    // For row 10..20 and selection 15..30 the bounds are 10, 15, 20, 20: a plain run, a selected
    // one and an empty one, which is skipped. Without the focus both inner bounds are the row's
    // end, so the whole row is the first run.
    const size_t selected[2] = {
        focused_ ? std::clamp(selectionStart(), row.start, row.end) : row.end,
        focused_ ? std::clamp(selectionEnd(), row.start, row.end) : row.end};
    const size_t bounds[4] = {row.start, selected[0], selected[1], row.end};
    int left = margin_;
    for (int run = 0; run < 3; ++run) {
        const size_t from = bounds[run] - row.start;
        const size_t to = bounds[run + 1] - row.start;
        if (from >= to) {
            continue;
        }
        int width = 0;
        for (size_t i = from; i < to; ++i) {
            width += advances[i];
        }
        const bool inSelection = run == 1;
        SetTextColor(dc, GetSysColor(inSelection ? COLOR_HIGHLIGHTTEXT
                                     : enabled   ? COLOR_WINDOWTEXT
                                                 : COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(inSelection ? COLOR_HIGHLIGHT
                                   : enabled   ? COLOR_WINDOW
                                               : COLOR_BTNFACE));
        // The opaque box fills the run's background over the full row height, also under its
        // spaces.
        const RECT box = {left, y, left + width, y + lineHeight_};
        ExtTextOutW(dc, left, y, ETO_OPAQUE, &box, letters.data() + from, UINT(to - from),
                    advances.data() + from);
        left += width;
    }
}

// SendMessageW returns after the parent has handled the notice, and the parent may query the memo
// meanwhile, so callers update their state before they call this.
void MemoWindow::notify(WORD code) const {
    SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code),
                 reinterpret_cast<LPARAM>(hwnd_));
}

} // namespace vcl::win32
