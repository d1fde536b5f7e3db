// The memo's text as the Win32 memo holds it: UTF-16 in memory that is
// wiped when it is freed, its lines, and its rows wrapped at the memo's
// width. Only the lines on screen are ever drawn; wrapping the whole text
// is a sum of cached character widths, so 50 MiB take a fraction of a
// second, where the system's edit control measures every character
// through the font.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::win32 {

// Overwrites what it frees: the memo may hold a decrypted text, and a
// growing string leaves its old buffers behind.
template <class T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) {
        volatile T* wiped = p;
        for (size_t i = 0; i < n; ++i) {
            wiped[i] = T();
        }
        std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const WipingAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const WipingAllocator<U>&) const { return false; }
};

using WideText = std::basic_string<wchar_t, std::char_traits<wchar_t>, WipingAllocator<wchar_t>>;

// The advance widths of the memo's font, measured a page of 256
// characters at a time as the text first needs them.
class CharWidths {
  public:
    // Fills widths[0..255] for the characters first .. first + 255.
    using Measure = std::function<void(unsigned first, int* widths)>;

    CharWidths() = default;
    CharWidths(Measure measure, int tabWidth);

    int of(wchar_t c) const {
        const auto code = static_cast<unsigned>(c) & 0xFFFF;
        const int* page = pages_[code >> 8].get();
        return page ? page[code & 0xFF] : measurePage(code >> 8)[code & 0xFF];
    }
    // A tab reaches the next multiple of the tab width from the row's start.
    int advance(wchar_t c, int x) const { return c == L'\t' ? tab_ - x % tab_ : of(c); }

  private:
    const int* measurePage(unsigned page) const;

    Measure measure_;
    int tab_ = 1;
    mutable std::unique_ptr<int[]> pages_[256];
};

// A row on screen: the characters start..end of one line, and where the
// row after it starts (past the line end on a line's last row).
struct Row {
    size_t start = 0;
    size_t end = 0;
    size_t next = 0;
};

class MemoText {
  public:
    MemoText();

    const WideText& text() const { return text_; }
    size_t size() const { return text_.size(); }
    // The old text is wiped. Only the first lines are wrapped then, enough
    // for a screen; wrapRest wraps the others.
    void assign(WideText text);
    void wrapRest();
    // Replaces the characters from..to (to excluded) with the given ones.
    void replace(size_t from, size_t to, std::wstring_view with);

    // Wraps every line again at width pixels with these widths.
    void setLayout(const CharWidths* widths, int width);

    size_t rowCount() const { return rowsBefore_.back(); }
    // The row holding pos; at a wrapped row's end that is the row after it.
    size_t rowOf(size_t pos) const;
    Row row(size_t index) const;
    // The row below (an empty one past the text's last).
    Row rowAfter(const Row& row) const;
    // The pixel where pos stands in its row, and the position nearest x.
    int xOf(const Row& row, size_t pos) const;
    size_t positionAt(const Row& row, int x) const;

  private:
    size_t lineOf(size_t pos) const;
    size_t lineEnd(size_t line) const;
    size_t lineNext(size_t line) const;
    Row rowFrom(size_t start, size_t line) const;
    size_t wrappedRows(size_t line) const;
    void indexLines();
    void wrapLines(size_t from, size_t to);
    void countRowsFrom(size_t line);

    WideText text_;
    std::vector<size_t> lineStarts_;
    std::vector<size_t> rowsInLine_;
    std::vector<size_t> rowsBefore_; // one more than the lines
    const CharWidths* widths_ = nullptr;
    int width_ = 0;
    size_t wrapped_ = 0; // the lines wrapped; the rest count one row each
};

} // namespace vcl::win32
