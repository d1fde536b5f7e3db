// The form's child controls: made from the model's kinds, kept in its tab
// order, and changed when the model changes.
#include "vcl/win32/win32_form_window.h"

#include "vcl/assets.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/win32_text.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

struct NativeKind {
    const char* className;
    DWORD style;
    DWORD exStyle;
    String text;
};

NativeKind nativeKind(const TControl& control) {
    if (auto* button = dynamic_cast<const TButton*>(&control)) {
        return {"BUTTON", BS_PUSHBUTTON, 0, button->Caption};
    }
    if (auto* label = dynamic_cast<const TLabel*>(&control)) {
        return {"STATIC", DWORD(label->WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0, label->Caption};
    }
    if (auto* edit = dynamic_cast<const TEdit*>(&control)) {
        return {"EDIT", DWORD(ES_LEFT | ES_AUTOHSCROLL | (edit->PasswordChar ? ES_PASSWORD : 0)),
                WS_EX_CLIENTEDGE, edit->Text};
    }
    if (auto* memo = dynamic_cast<const TMemo*>(&control)) {
        DWORD style = ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        const bool vertical = memo->ScrollBars == ssVertical || memo->ScrollBars == ssBoth;
        const bool horizontal = memo->ScrollBars == ssHorizontal || memo->ScrollBars == ssBoth;
        style |= vertical ? WS_VSCROLL : 0;
        // Without horizontal scrolling the edit wraps at its width.
        style |= (horizontal || !memo->WordWrap) ? WS_HSCROLL | ES_AUTOHSCROLL : 0;
        return {"EDIT", style, WS_EX_CLIENTEDGE, memo->Text};
    }
    if (auto* bevel = dynamic_cast<const TBevel*>(&control)) {
        // A lowered box is the 1-pixel sunken edge; a frame is etched.
        return {"STATIC", bevel->Shape == bsFrame ? DWORD(SS_ETCHEDFRAME) : DWORD(SS_SUNKEN), 0,
                ""};
    }
    if (auto* image = dynamic_cast<const TImage*>(&control)) {
        return {"STATIC", DWORD(SS_BITMAP | (image->Center ? SS_CENTERIMAGE : 0)), 0, ""};
    }
    return {"STATIC", SS_LEFT, 0, ""};
}

bool isBevel(const TControl* control) {
    return dynamic_cast<const TBevel*>(control) != nullptr;
}

// Colour is drawn, not part of the GDI font: a red label shares the font.
bool sameFace(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Charset == b.Charset && a.Style == b.Style;
}

} // namespace

void FormWindow::createControl(TControl& control, unsigned id) {
    const NativeKind kind = nativeKind(control);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
    style |= control.Visible ? WS_VISIBLE : 0;
    style |= control.TabOrder >= 0 ? WS_TABSTOP : 0;
    HWND window = CreateWindowExA(kind.exStyle, kind.className, kind.text.c_str(), style,
                                  control.Left, control.Top, control.Width, control.Height, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) {
        throw Exception("Cannot create control " + control.Name);
    }
    children_.push_back({&control, window, id});
    const Child& made = children_.back();
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font(control.effectiveFont())),
                 FALSE);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        if (edit->PasswordChar) {
            SendMessageA(window, EM_SETPASSWORDCHAR, static_cast<unsigned char>(edit->PasswordChar),
                         0);
        }
        SendMessageA(window, EM_SETLIMITTEXT, static_cast<WPARAM>(edit->MaxLength), 0);
    } else if (dynamic_cast<TMemo*>(&control)) {
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
    } else if (dynamic_cast<TImage*>(&control)) {
        setPicture(made);
    }
    if (control.ShowHint && !control.Hint.get().empty()) {
        addTooltip(made);
    }
}

// The bitmap comes from the program's resources by the name the program
// registered for it; the control keeps its designed place.
void FormWindow::setPicture(const Child& child) {
    const auto& image = static_cast<const TImage&>(*child.control);
    const String name = pictureResource(image.Picture.ResourceName);
    if (name.empty()) {
        return;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) {
        return; // an empty picture, as a missing one shows
    }
    bitmaps_.push_back(bitmap);
    SendMessageA(child.hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    int width = image.Width;
    int height = image.Height;
    if (image.AutoSize) {
        BITMAP size = {};
        GetObjectA(bitmap, sizeof size, &size);
        width = size.bmWidth;
        height = size.bmHeight;
    }
    SetWindowPos(child.hwnd, nullptr, image.Left, image.Top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::addTooltip(const Child& child) {
    if (!tooltip_) {
        tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);
    }
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(child.hwnd);
    tool.lpszText = const_cast<char*>(child.control->Hint.get().c_str());
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Tab order is z-order: the tab stops first, in their order; then the rest
// with the later made on top, as the layer draws them; bevels, which only
// draw lines, at the bottom so they hide nothing.
void FormWindow::arrangeTabOrder() {
    std::vector<const Child*> order;
    for (const Child& each : children_) {
        order.push_back(&each);
    }
    auto rank = [this](const Child* each) {
        const int tab = each->control->TabOrder;
        const auto created = static_cast<int>(each - children_.data());
        if (tab >= 0) {
            return std::pair{0, tab};
        }
        return std::pair{isBevel(each->control) ? 2 : 1, -created};
    };
    std::stable_sort(order.begin(), order.end(),
                     [&rank](const Child* a, const Child* b) { return rank(a) < rank(b); });
    HWND after = HWND_TOP;
    for (const Child* each : order) {
        SetWindowPos(each->hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = each->hwnd;
    }
}

// The text's size in the label's font, wrapped at the form's right edge;
// an empty text measures as one blank, so the label keeps a height.
void FormWindow::autoSizeLabel(const Child& child) {
    const auto& label = static_cast<const TLabel&>(*child.control);
    if (!label.AutoSize) {
        return;
    }
    const String text = label.Caption.get().empty() ? String(" ") : label.Caption.get();
    RECT client;
    GetClientRect(hwnd_, &client);
    RECT bounds = {0, 0, std::max(1L, client.right - label.Left - 8), 0};
    HDC dc = GetDC(child.hwnd);
    HGDIOBJ previous = SelectObject(dc, font(label.effectiveFont()));
    DrawTextA(dc, text.c_str(), -1, &bounds,
              DT_CALCRECT | DT_EXPANDTABS | (label.WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, previous);
    ReleaseDC(child.hwnd, dc);
    SetWindowPos(child.hwnd, nullptr, 0, 0, bounds.right, bounds.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormWindow::controlChanged(const Child& child, Prop property) {
    TControl& control = *child.control;
    switch (property) {
    case Prop::Caption:
        if (auto* label = dynamic_cast<TLabel*>(&control)) {
            SetWindowTextA(child.hwnd, label->Caption.get().c_str());
            autoSizeLabel(child);
        } else if (auto* button = dynamic_cast<TButton*>(&control)) {
            SetWindowTextA(child.hwnd, button->Caption.get().c_str());
        }
        break;
    case Prop::Text:
        if (auto* edit = dynamic_cast<TEdit*>(&control)) {
            setTextQuietly(child.hwnd, edit->Text);
        } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
            setTextQuietly(child.hwnd, memo->Text);
        }
        break;
    case Prop::Visible:
        ShowWindow(child.hwnd, control.Visible ? SW_SHOW : SW_HIDE);
        break;
    case Prop::Bounds:
        MoveWindow(child.hwnd, control.Left, control.Top, control.Width, control.Height, TRUE);
        break;
    case Prop::Hint:
        if (tooltip_) {
            TOOLINFOA tool = {};
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.hwnd = hwnd_;
            tool.uId = reinterpret_cast<UINT_PTR>(child.hwnd);
            tool.lpszText = const_cast<char*>(control.Hint.get().c_str());
            SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
        break;
    case Prop::TabOrder: {
        LONG style = GetWindowLongA(child.hwnd, GWL_STYLE);
        style = control.TabOrder >= 0 ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongA(child.hwnd, GWL_STYLE, style);
        arrangeTabOrder();
        break;
    }
    }
}

// Typed text goes back to the model as ANSI bytes, as the layer takes
// text typed on Windows. A memo's wait for storeMemoEdits.
void FormWindow::storeTypedText(const Child& child) {
    if (auto* edit = dynamic_cast<TEdit*>(child.control)) {
        edit->Text.store(windowTextAnsi(child.hwnd));
    }
}

// Not per key: a memo's text may be tens of megabytes. The edit control's
// modify flag says whether the user changed it since it was last set.
void FormWindow::storeMemoEdits(const Child& child) {
    auto* memo = dynamic_cast<TMemo*>(child.control);
    if (memo && SendMessageA(child.hwnd, EM_GETMODIFY, 0, 0)) {
        memo->Text.store(windowTextAnsi(child.hwnd));
        SendMessageA(child.hwnd, EM_SETMODIFY, FALSE, 0);
    }
}

void FormWindow::setTextQuietly(HWND window, const String& text) {
    settingText_ = true;
    SetWindowTextA(window, text.c_str());
    SendMessageA(window, EM_SETMODIFY, FALSE, 0);
    settingText_ = false;
}

HFONT FormWindow::font(const TFont& wanted) {
    for (const auto& [made, handle] : fonts_) {
        if (sameFace(made, wanted)) {
            return handle;
        }
    }
    HFONT handle = CreateFontA(
        wanted.Height, 0, 0, 0, (wanted.Style & fsBold) ? FW_BOLD : FW_NORMAL,
        (wanted.Style & fsItalic) != 0, (wanted.Style & fsUnderline) != 0,
        (wanted.Style & fsStrikeOut) != 0, wanted.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wanted.Name.c_str());
    fonts_.emplace_back(wanted, handle);
    return handle;
}

} // namespace vcl::win32
