#include "vcl/win32/win32_memo.h"

#include "vcl/win32/win32_memo_window.h"

#include "vcl/memo_pieces.h"

#include "codec/utf16.h"
#include "codec/utf8.h"
#include "codec/windows1250.h"

#include <array>

namespace vcl::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a Windows wide character is UTF-16");

char16_t* units(WideText& text) {
    return reinterpret_cast<char16_t*>(text.data());
}

std::u16string_view unitsOf(const WideText& text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// Each byte's letter, as a Czech Windows reads it.
const std::array<wchar_t, 256>& windows1250Letters() {
    static const std::array<wchar_t, 256> letters = [] {
        std::array<wchar_t, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            const char one = static_cast<char>(byte);
            const std::string letter = ::fromWindows1250(std::string_view(&one, 1));
            size_t pos = 0;
            table[byte] = static_cast<wchar_t>(codec::decodeUtf8(letter, pos));
        }
        return table;
    }();
    return letters;
}

// Bytes of a long text painted before the rest is converted.
constexpr size_t kFirstPiece = size_t(128) << 10;

class Memo : public ChildControl {
  public:
    Memo(TMemo& memo, HWND parent, unsigned id, HFONT font)
        : ChildControl(memo, {MemoWindow::className(), style(memo), WS_EX_CLIENTEDGE, L""}, parent,
                       id, font),
          memo_(memo) {
        textChanged();
    }

    void notified(unsigned code) override {
        if (code == EN_KILLFOCUS) {
            storeEdits();
        }
    }
    // Not per key: a memo's text may be tens of megabytes.
    void storeEdits() override {
        MemoWindow* window = MemoWindow::of(hwnd());
        if (window->modified()) {
            memo_.Text.store(memoUtf8(window->text()));
            window->setModified(false);
        }
    }

  private:
    // The edit control's bits, for whoever reads the style: the memo wraps
    // at its width and takes Enter.
    static DWORD style(const TMemo& memo) {
        const bool vertical = memo.ScrollBars == ssVertical || memo.ScrollBars == ssBoth;
        return ES_LEFT | ES_MULTILINE | ES_WANTRETURN | (vertical ? WS_VSCROLL : 0);
    }

    // A long text's first piece is painted before the rest goes in. What
    // the first piece is read as holds for the rest, unless the rest says
    // otherwise: then all of it is read again.
    void textChanged() override {
        const String& text = memo_.Text.get();
        const size_t first = memoPieceEnd(text, 0, kFirstPiece);
        MemoWindow* window = MemoWindow::of(hwnd());
        bool utf8 = true;
        window->assign(memoWide(std::string_view(text).substr(0, first), utf8));
        if (first == text.size()) {
            return;
        }
        bool restUtf8 = utf8;
        const WideText rest = memoWide(std::string_view(text).substr(first), restUtf8);
        if (restUtf8 == utf8) {
            window->append(rest);
        } else {
            window->assign(memoWide(text, restUtf8 = false));
        }
    }

    TMemo& memo_;
};

} // namespace

std::unique_ptr<ChildControl> makeMemo(TMemo& memo, HWND parent, unsigned id, HFONT font) {
    return std::make_unique<Memo>(memo, parent, id, font);
}

// Converted straight into the memo's wiped memory, with no copy of the
// text left behind.
WideText memoWide(std::string_view text, bool& utf8) {
    WideText wide(text.size(), L'\0'); // never more units than bytes
    const size_t units16 = utf8 ? utf16FromUtf8(text, units(wide), true) : kNotUtf8;
    utf8 = units16 != kNotUtf8;
    if (utf8) {
        wide.resize(units16);
        return wide;
    }
    const auto& letters = windows1250Letters();
    for (size_t i = 0; i < text.size(); ++i) {
        wide[i] = letters[static_cast<unsigned char>(text[i])];
    }
    return wide;
}

// Sized first, so that the string never grows and leaves a copy.
std::string memoUtf8(const WideText& text) {
    std::string utf8(utf8SizeOf(unitsOf(text)), '\0');
    utf8FromUtf16(unitsOf(text), utf8.data());
    return utf8;
}

} // namespace vcl::win32
