#include "vcl/win32/win32_memo.h"

#include "vcl/win32/win32_memo_window.h"

#include "vcl/memo_pieces.h"

#include "codec/utf8.h"
#include "codec/windows1250.h"

#include <array>

namespace vcl::win32 {

namespace {

// Appends the text read as UTF-8, or returns false with out as it was at
// the first bytes that are not UTF-8.
bool appendUtf8Text(WideText& out, std::string_view utf8) {
    const size_t old = out.size();
    out.resize(old + utf8.size()); // never more units than bytes
    wchar_t* next = out.data() + old;
    for (size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            *next++ = static_cast<wchar_t>(byte);
            ++pos;
            continue;
        }
        char32_t c = codec::decodeUtf8(utf8, pos);
        if (c == codec::kInvalid) {
            out.resize(old);
            return false;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            *next++ = static_cast<wchar_t>(0xD800 + (c >> 10));
            c = 0xDC00 + (c & 0x3FF);
        }
        *next++ = static_cast<wchar_t>(c);
    }
    out.resize(size_t(next - out.data()));
    return true;
}

// Each byte's letter, as a Czech Windows reads it.
const std::array<wchar_t, 256>& windows1250Letters() {
    static const std::array<wchar_t, 256> letters = [] {
        std::array<wchar_t, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            const char one = static_cast<char>(byte);
            WideText letter;
            appendUtf8Text(letter, ::fromWindows1250(std::string_view(&one, 1)));
            table[byte] = letter.empty() ? L'\uFFFD' : letter[0];
        }
        return table;
    }();
    return letters;
}

// Each step's bytes, as much as fits.
template <class Step> void forEachScalar(const WideText& text, Step step) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (pair) {
            step(0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
        } else {
            step(c >= 0xD800 && c < 0xE000 ? char32_t{0xFFFD} : c);
        }
    }
}

size_t utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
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
    WideText wide;
    wide.reserve(text.size());
    utf8 = utf8 && appendUtf8Text(wide, text);
    if (!utf8) {
        const auto& letters = windows1250Letters();
        wide.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            wide[i] = letters[static_cast<unsigned char>(text[i])];
        }
    }
    return wide;
}

// Sized first, so that the string never grows and leaves a copy.
std::string memoUtf8(const WideText& text) {
    size_t size = 0;
    forEachScalar(text, [&size](char32_t c) { size += utf8Length(c); });
    std::string utf8;
    utf8.reserve(size);
    forEachScalar(text, [&utf8](char32_t c) { codec::appendUtf8(utf8, c); });
    return utf8;
}

} // namespace vcl::win32
