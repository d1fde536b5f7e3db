#include "vcl/win32/win32_controls.h"

#include "vcl/assets.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/win32_dpi.h"
#include "vcl/win32/win32_memo.h"
#include "vcl/win32/win32_text.h"

#include "codec/utf8.h"
#include "codec/windows1250.h"

#include <algorithm>

namespace vcl::win32 {

ChildControl::ChildControl(TControl& control, const Native& native, HWND parent, unsigned id,
                           HFONT font)
    : control_(control), id_(id), font_(font), dpi_(dpiOf(parent)) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style;
    style |= control.Visible ? WS_VISIBLE : 0;
    style |= control.Enabled ? 0 : WS_DISABLED;
    style |= control.TabOrder >= 0 ? WS_TABSTOP : 0;
    hwnd_ = CreateWindowExW(native.exStyle, native.className, native.text.c_str(), style,
                            control.Left, control.Top, control.Width, control.Height, parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) {
        throw Exception("Cannot create control " + control.Name);
    }
    if (dpi_ != designDpi) {
        place();
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void ChildControl::changed(Prop property) {
    switch (property) {
    case Prop::Caption:
        captionChanged();
        break;
    case Prop::Text:
        textChanged();
        break;
    case Prop::Visible:
        ShowWindow(hwnd_, control_.Visible ? SW_SHOW : SW_HIDE);
        break;
    case Prop::Bounds:
        place();
        break;
    case Prop::TabOrder: {
        LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
        style = control_.TabOrder >= 0 ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongA(hwnd_, GWL_STYLE, style);
        break;
    }
    case Prop::Enabled:
        EnableWindow(hwnd_, control_.Enabled);
        break;
    case Prop::Position:
        positionChanged();
        break;
    case Prop::Items:
        itemsChanged();
        break;
    case Prop::ItemIndex:
        itemIndexChanged();
        break;
    case Prop::ReadOnly:
        readOnlyChanged();
        break;
    case Prop::Hint:
    case Prop::Checked:
        break;
    }
}

void ChildControl::rescale(int dpi, HFONT font) {
    dpi_ = dpi;
    font_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    place();
    rescaled();
}

void ChildControl::place() {
    MoveWindow(hwnd_, scaled(control_.Left, dpi_), scaled(control_.Top, dpi_),
               scaled(control_.Width, dpi_), scaled(control_.Height, dpi_), TRUE);
}

void ChildControl::setTextQuietly(const std::wstring& text) {
    settingText_ = true;
    SetWindowTextW(hwnd_, text.c_str());
    SendMessageW(hwnd_, EM_SETMODIFY, FALSE, 0);
    settingText_ = false;
}

namespace {

class Button : public ChildControl {
  public:
    Button(TButton& button, HWND parent, unsigned id, HFONT font)
        : ChildControl(button, {L"BUTTON", BS_PUSHBUTTON, 0, wideFromModel(button.Caption)}, parent,
                       id, font),
          button_(button) {}

    bool isButton() const override { return true; }
    bool isCancel() const override { return button_.Cancel; }
    void click() override {
        TButton* button = &button_;
        Application->deliver([button] { button->Click(); });
    }
    void notified(unsigned code) override {
        if (code == BN_CLICKED) {
            click();
        }
    }

  private:
    void captionChanged() override {
        SetWindowTextW(hwnd(), wideFromModel(button_.Caption).c_str());
    }

    TButton& button_;
};

class Label : public ChildControl {
  public:
    Label(TLabel& label, HWND parent, unsigned id, HFONT font)
        : ChildControl(label,
                       {L"STATIC", DWORD(label.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0,
                        wideFromModel(label.Caption)},
                       parent, id, font),
          label_(label) {}

  private:
    // Sized for the new text before it is set, then drawn again with the
    // strip a shorter text leaves: the form clips its children, so
    // repainting the form alone would leave the old letters in the label.
    void captionChanged() override {
        const std::wstring text = wideFromModel(label_.Caption);
        RECT before;
        GetWindowRect(hwnd(), &before);
        MapWindowPoints(HWND_DESKTOP, GetParent(hwnd()), reinterpret_cast<POINT*>(&before), 2);
        autoSize(text);
        SetWindowTextW(hwnd(), text.c_str());
        InvalidateRect(GetParent(hwnd()), &before, TRUE);
        InvalidateRect(hwnd(), nullptr, TRUE);
        UpdateWindow(hwnd());
    }
    // Sized to its text once that changed; else it keeps its design.
    void rescaled() override {
        if (sized_) {
            autoSize(wideFromModel(label_.Caption));
        }
    }
    void autoSize(const std::wstring& text);

    TLabel& label_;
    bool sized_ = false;
};

// The text's size in the label's font, wrapped at the form's right edge;
// an empty text measures as one blank, so the label keeps a height.
void Label::autoSize(const std::wstring& caption) {
    if (!label_.AutoSize) {
        return;
    }
    const std::wstring text = caption.empty() ? std::wstring(L" ") : caption;
    HWND form = GetParent(hwnd());
    RECT client;
    GetClientRect(form, &client);
    RECT bounds = {0, 0, std::max(1L, client.right - scaled(label_.Left + 8, dpi())), 0};
    HDC dc = GetDC(hwnd());
    HGDIOBJ previous = SelectObject(dc, font());
    DrawTextW(dc, text.c_str(), -1, &bounds,
              DT_CALCRECT | DT_EXPANDTABS | (label_.WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, previous);
    ReleaseDC(hwnd(), dc);
    SetWindowPos(hwnd(), nullptr, 0, 0, bounds.right, bounds.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sized_ = true;
}

class Edit : public ChildControl {
  public:
    Edit(TEdit& edit, HWND parent, unsigned id, HFONT font)
        : ChildControl(edit,
                       {L"EDIT",
                        DWORD(ES_LEFT | ES_AUTOHSCROLL | (edit.PasswordChar ? ES_PASSWORD : 0) |
                              (edit.ReadOnly ? ES_READONLY : 0)),
                        WS_EX_CLIENTEDGE, wideFromModel(edit.Text)},
                       parent, id, font),
          edit_(edit) {
        if (edit.PasswordChar) {
            SendMessageW(hwnd(), EM_SETPASSWORDCHAR,
                         wideFromModel(String(1, edit.PasswordChar)).front(), 0);
        }
        SendMessageW(hwnd(), EM_SETLIMITTEXT, static_cast<WPARAM>(edit.MaxLength), 0);
    }

    // Typed text goes back to the model as UTF-8, the layer's platform
    // text: every letter survives, whatever the system's code page.
    void notified(unsigned code) override {
        if (code == EN_CHANGE && !settingText()) {
            edit_.Text.store(windowTextUtf8(hwnd()));
        }
    }

  private:
    void textChanged() override { setTextQuietly(wideFromModel(edit_.Text)); }
    void readOnlyChanged() override {
        SendMessageW(hwnd(), EM_SETREADONLY, edit_.ReadOnly ? TRUE : FALSE, 0);
    }

    TEdit& edit_;
};

// The designed height as it is (no whole rows), scroll bars when the items
// overflow (a post-quantum key is some 1,950 letters wide); the system's
// own selection change tells the model.
class ListBox : public ChildControl {
  public:
    ListBox(TListBox& list, HWND parent, unsigned id, HFONT font)
        : ChildControl(list,
                       {L"LISTBOX",
                        DWORD(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL),
                        WS_EX_CLIENTEDGE, L""},
                       parent, id, font),
          list_(list) {
        itemsChanged();
    }

    void notified(unsigned code) override {
        if (code != LBN_SELCHANGE) {
            return;
        }
        const auto selected = static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
        list_.ItemIndex.store(selected == LB_ERR ? -1 : selected);
        TListBox* list = &list_;
        Application->deliver([list] { list->Click(); });
    }

  private:
    void itemsChanged() override {
        SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < list_.Items->Count(); ++i) {
            const std::wstring item = wideFromModel(list_.Items->Strings(i));
            SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
        scrollWidth();
        InvalidateRect(hwnd(), nullptr, TRUE);
        itemIndexChanged();
    }
    void rescaled() override { scrollWidth(); }
    // A list box scrolls sideways only as far as it is told: the widest
    // item in its font, and the gap it draws before an item's text.
    void scrollWidth() {
        HDC dc = GetDC(hwnd());
        HGDIOBJ previous = SelectObject(dc, font());
        LONG widest = 0;
        for (int i = 0; i < list_.Items->Count(); ++i) {
            const std::wstring item = wideFromModel(list_.Items->Strings(i));
            SIZE size = {};
            GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(item.size()), &size);
            widest = std::max(widest, size.cx);
        }
        SelectObject(dc, previous);
        ReleaseDC(hwnd(), dc);
        SendMessageW(hwnd(), LB_SETHORIZONTALEXTENT,
                     WPARAM(widest > 0 ? widest + scaled(4, dpi()) : 0), 0);
    }
    // Sends no LBN_SELCHANGE: the program's own choice is no click.
    void itemIndexChanged() override {
        SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex.get()), 0);
    }

    TListBox& list_;
};

class Bevel : public ChildControl {
  public:
    // A lowered box is the 1-pixel sunken edge; a frame is etched.
    Bevel(TBevel& bevel, HWND parent, unsigned id, HFONT font)
        : ChildControl(bevel,
                       {L"STATIC",
                        bevel.Shape == bsFrame ? DWORD(SS_ETCHEDFRAME) : DWORD(SS_SUNKEN), 0, L""},
                       parent, id, font) {}

    bool isBackdrop() const override { return true; }
};

class Image : public ChildControl {
  public:
    Image(TImage& image, HWND parent, unsigned id, HFONT font)
        : ChildControl(image,
                       {L"STATIC", DWORD(SS_BITMAP | (image.Center ? SS_CENTERIMAGE : 0)), 0, L""},
                       parent, id, font) {
        setPicture(image);
    }
    ~Image() override {
        for (HBITMAP each : {isCopy(shown_) ? shown_ : nullptr, bitmap_, bitmap2x_}) {
            if (each) {
                DeleteObject(each);
            }
        }
    }

  private:
    void setPicture(const TImage& image);
    void showPicture();
    void rescaled() override { showPicture(); }
    bool isCopy(HBITMAP bitmap) const { return bitmap && bitmap != bitmap_ && bitmap != bitmap2x_; }

    HBITMAP bitmap_ = nullptr;   // as designed, at 96 dpi
    HBITMAP bitmap2x_ = nullptr; // the same drawn at twice the size, if there is one
    HBITMAP shown_ = nullptr;    // one of them itself, or stretched to the dpi
};

// A 24-bit copy of the bitmap at the size, smoothly stretched: without
// alpha, so the control shows it as it is. nullptr when GDI cannot.
HBITMAP stretched(HBITMAP bitmap, const BITMAP& size, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    bool drawn = false;
    if (copy && from && to) {
        HGDIOBJ fromBefore = SelectObject(from, bitmap);
        HGDIOBJ toBefore = SelectObject(to, copy);
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr); // as HALFTONE requires
        drawn =
            StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(from, fromBefore);
        SelectObject(to, toBefore);
    }
    if (from) {
        DeleteDC(from);
    }
    if (to) {
        DeleteDC(to);
    }
    if (!drawn && copy) {
        DeleteObject(copy);
        copy = nullptr;
    }
    return copy;
}

HBITMAP loadBitmap(const String& name) {
    return name.empty() ? nullptr
                        : static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(),
                                                          IMAGE_BITMAP, 0, 0, 0));
}

// The bitmap comes from the program's resources by the name the program
// registered for it, with its 2x drawing when there is one; the control
// keeps its designed place.
void Image::setPicture(const TImage& image) {
    bitmap_ = loadBitmap(pictureResource(image.Picture.ResourceName));
    if (!bitmap_) {
        return; // an empty picture, as a missing one shows
    }
    bitmap2x_ = loadBitmap(pictureResource(image.Picture.ResourceName + "@2x"));
    showPicture();
}

// At 96 dpi the bitmap as designed; else stretched as the bounds are (or
// unstretched, if GDI cannot, rather than none): from 144 dpi up from the
// 2x drawing, which is sharper there than the design enlarged.
void Image::showPicture() {
    if (!bitmap_) {
        return;
    }
    const auto& image = static_cast<const TImage&>(control());
    BITMAP size = {};
    GetObjectA(bitmap_, sizeof size, &size);
    const int width = scaled(size.bmWidth, dpi());
    const int height = scaled(size.bmHeight, dpi());
    HBITMAP source = bitmap2x_ && dpi() * 2 >= designDpi * 3 ? bitmap2x_ : bitmap_;
    BITMAP sourceSize = {};
    GetObjectA(source, sizeof sourceSize, &sourceSize);
    HBITMAP shown = source;
    if (sourceSize.bmWidth != width || sourceSize.bmHeight != height) {
        if (HBITMAP copy = stretched(source, sourceSize, width, height)) {
            shown = copy;
        }
    }
    auto before = reinterpret_cast<HBITMAP>(
        SendMessageA(hwnd(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown)));
    // The control may have kept a copy of its own, which is then ours.
    if (isCopy(before) && before != shown_) {
        DeleteObject(before);
    }
    if (isCopy(shown_) && shown_ != shown) {
        DeleteObject(shown_);
    }
    shown_ = shown;
    SetWindowPos(hwnd(), nullptr, scaled(image.Left, dpi()), scaled(image.Top, dpi()),
                 image.AutoSize ? width : scaled(image.Width, dpi()),
                 image.AutoSize ? height : scaled(image.Height, dpi()),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A kind the program does not use shows as an empty static.
// The common controls' bar, from Min to Max.
class ProgressBar : public ChildControl {
  public:
    ProgressBar(TProgressBar& bar, HWND parent, unsigned id, HFONT font)
        : ChildControl(bar, {PROGRESS_CLASSW, 0, 0, L""}, parent, id, font), bar_(bar) {
        SendMessageW(hwnd(), PBM_SETRANGE32, WPARAM(bar.Min), LPARAM(bar.Max));
        positionChanged();
    }

  private:
    void positionChanged() override { SendMessageW(hwnd(), PBM_SETPOS, WPARAM(bar_.Position), 0); }

    TProgressBar& bar_;
};

class Plain : public ChildControl {
  public:
    Plain(TControl& control, HWND parent, unsigned id, HFONT font)
        : ChildControl(control, {L"STATIC", SS_LEFT, 0, L""}, parent, id, font) {}
};

} // namespace

std::unique_ptr<ChildControl> ChildControl::make(TControl& control, HWND parent, unsigned id,
                                                 HFONT font) {
    if (auto* button = dynamic_cast<TButton*>(&control)) {
        return std::make_unique<Button>(*button, parent, id, font);
    }
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        return std::make_unique<Label>(*label, parent, id, font);
    }
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        return std::make_unique<Edit>(*edit, parent, id, font);
    }
    if (auto* memo = dynamic_cast<TMemo*>(&control)) {
        return makeMemo(*memo, parent, id, font);
    }
    if (auto* list = dynamic_cast<TListBox*>(&control)) {
        return std::make_unique<ListBox>(*list, parent, id, font);
    }
    if (auto* bar = dynamic_cast<TProgressBar*>(&control)) {
        return std::make_unique<ProgressBar>(*bar, parent, id, font);
    }
    if (auto* bevel = dynamic_cast<TBevel*>(&control)) {
        return std::make_unique<Bevel>(*bevel, parent, id, font);
    }
    if (auto* image = dynamic_cast<TImage*>(&control)) {
        return std::make_unique<Image>(*image, parent, id, font);
    }
    return std::make_unique<Plain>(control, parent, id, font);
}

void arrangeTabOrder(const ChildControls& controls) {
    std::vector<std::pair<std::pair<int, int>, HWND>> order;
    for (size_t made = 0; made < controls.size(); ++made) {
        const ChildControl& each = *controls[made];
        const int tab = each.control().TabOrder;
        const auto rank = tab >= 0 ? std::pair{0, tab}
                                   : std::pair{each.isBackdrop() ? 2 : 1, -static_cast<int>(made)};
        order.push_back({rank, each.hwnd()});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    HWND after = HWND_TOP;
    for (const auto& [rank, window] : order) {
        SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = window;
    }
}

} // namespace vcl::win32
