/*
 * Translates between character positions, wrapped rows and pixels for a text held in one string.
 * One array holds where the lines start, a second how many rows each takes, a third the running
 * sum of those rows. A lookup is a binary search for the line and then a walk along its rows,
 * which are worked out from the character widths on demand. An edit updates the arrays in that
 * order, as each depends on the one before.
 */
#include "vcl/win32/win32_memo_text.h"

#include <algorithm>

namespace vcl::win32 {

CharWidths::CharWidths(Measure measure, int tabWidth)
    : measure_(std::move(measure)), tab_(std::max(tabWidth, 1)) {}

// The page starts zero-filled, so without a measuring function its widths are 0. Its number is the
// character's high byte: U+0159 is entry 0x59 of page 1, measured from character 256 on.
const int* CharWidths::measurePage(unsigned page) const {
    pages_[page] = std::make_unique<int[]>(256);
    if (measure_) {
        measure_(page << 8, pages_[page].get());
    }
    return pages_[page].get();
}

MemoText::MemoText() {
    indexLines();
}

// Lines wrapped before the first screen is painted.
constexpr size_t kFirstLines = 512;

void MemoText::assign(WideText text) {
    text_.swap(text); // the old one is wiped as it goes
    indexLines();
    wrapLines(0, std::min(kFirstLines, lineStarts_.size()));
}

void MemoText::wrapRest() {
    wrapLines(wrapped_, lineStarts_.size());
}

// from must not lie beyond wrapped_, or the lines between would pass as wrapped while still
// counted as one row.
void MemoText::wrapLines(size_t from, size_t to) {
    for (size_t line = from; line < to; ++line) {
        rowsInLine_[line] = wrappedRows(line);
    }
    wrapped_ = to;
    countRowsFrom(from);
}

void MemoText::replace(size_t from, size_t to, std::wstring_view with) {
    const size_t first = lineOf(from);
    const size_t last = lineOf(to);
    text_.replace(from, to - from, with.data(), with.size());
    // The lines after the change keep their count of rows; they only move.
    std::vector<size_t> starts;
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] == L'\n') {
            starts.push_back(from + i + 1);
        }
    }
    const ptrdiff_t shift = ptrdiff_t(with.size()) - ptrdiff_t(to - from);
    for (size_t line = last + 1; line < lineStarts_.size(); ++line) {
        lineStarts_[line] = size_t(ptrdiff_t(lineStarts_[line]) + shift);
    }
    lineStarts_.erase(lineStarts_.begin() + ptrdiff_t(first) + 1,
                      lineStarts_.begin() + ptrdiff_t(last) + 1);
    lineStarts_.insert(lineStarts_.begin() + ptrdiff_t(first) + 1, starts.begin(), starts.end());
    rowsInLine_.erase(rowsInLine_.begin() + ptrdiff_t(first),
                      rowsInLine_.begin() + ptrdiff_t(last) + 1);
    rowsInLine_.insert(rowsInLine_.begin() + ptrdiff_t(first), starts.size() + 1, 1);
    for (size_t line = first; line <= first + starts.size(); ++line) {
        rowsInLine_[line] = wrappedRows(line);
    }
    // The mark follows the number of lines: with 512 wrapped, joining two of them leaves 511.
    if (wrapped_ > last) {
        wrapped_ = wrapped_ + starts.size() - (last - first);
    }
    countRowsFrom(first);
}

void MemoText::setLayout(const CharWidths* widths, int width) {
    widths_ = widths;
    width_ = width;
    wrapLines(0, lineStarts_.size());
}

void MemoText::indexLines() {
    // An empty text is still one line, so rowCount is at least 1 and row can subtract 1 from it.
    lineStarts_.assign(1, 0);
    for (size_t at = text_.find(L'\n'); at != WideText::npos; at = text_.find(L'\n', at + 1)) {
        lineStarts_.push_back(at + 1);
    }
    rowsInLine_.assign(lineStarts_.size(), 1);
    wrapped_ = 0;
    countRowsFrom(0);
}

// The sum at the given line must already be right. Rows of 1, 3 and 2 give 0, 1, 4, 6.
void MemoText::countRowsFrom(size_t line) {
    rowsBefore_.resize(lineStarts_.size() + 1);
    for (; line < lineStarts_.size(); ++line) {
        rowsBefore_[line + 1] = rowsBefore_[line] + rowsInLine_[line];
    }
}

size_t MemoText::lineOf(size_t pos) const {
    return size_t(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos) -
                  lineStarts_.begin()) -
           1;
}

// A line ends before its CR LF (or its lone LF).
size_t MemoText::lineEnd(size_t line) const {
    if (line + 1 >= lineStarts_.size()) {
        return text_.size();
    }
    const size_t newline = lineStarts_[line + 1] - 1;
    // On an empty line the character before the line feed belongs to the line above, or does not
    // exist at position 0, so it is not looked at.
    return newline > lineStarts_[line] && text_[newline - 1] == L'\r' ? newline - 1 : newline;
}

size_t MemoText::lineNext(size_t line) const {
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.size();
}

// As many characters as fit, broken after the last space that lets the
// row fit, or inside a word longer than the row; spaces at a row's end
// hang past its edge. Without widths a line is one row.
Row MemoText::rowFrom(size_t start, size_t line) const {
    const size_t end = lineEnd(line);
    if (widths_ && width_ > 0) {
        int x = 0;
        size_t afterSpace = start;
        for (size_t i = start; i < end; ++i) {
            const wchar_t c = text_[i];
            const int advance = widths_->advance(c, x);
            if (c == L' ' || c == L'\t') {
                x += advance;
                afterSpace = i + 1;
                continue;
            }
            // At width 50 with characters of 10, "aaa bbb" overflows at its second b and is cut
            // after the space, at 4. The test i > start leaves at least one character in a row
            // however narrow the memo is, so the walks over rows move on.
            if (x + advance > width_ && i > start) {
                const size_t cut = afterSpace > start ? afterSpace : i;
                return {start, cut, cut};
            }
            x += advance;
        }
    }
    return {start, end, lineNext(line)};
}

size_t MemoText::wrappedRows(size_t line) const {
    const size_t end = lineEnd(line);
    size_t rows = 1;
    for (Row row = rowFrom(lineStarts_[line], line); row.end != end;
         row = rowFrom(row.next, line)) {
        ++rows;
    }
    return rows;
}

size_t MemoText::rowOf(size_t pos) const {
    const size_t line = lineOf(pos);
    const size_t end = lineEnd(line);
    size_t index = rowsBefore_[line];
    for (Row row = rowFrom(lineStarts_[line], line); row.end != end && pos >= row.end;) {
        row = rowFrom(row.next, line);
        ++index;
    }
    return index;
}

Row MemoText::row(size_t index) const {
    index = std::min(index, rowCount() - 1);
    const size_t line = size_t(std::upper_bound(rowsBefore_.begin(), rowsBefore_.end(), index) -
                               rowsBefore_.begin()) -
                        1;
    Row row = rowFrom(lineStarts_[line], line);
    for (size_t k = rowsBefore_[line]; k < index; ++k) {
        row = rowFrom(row.next, line);
    }
    return row;
}

Row MemoText::rowAfter(const Row& row) const {
    const size_t line = lineOf(row.start);
    if (row.end != lineEnd(line)) {
        return rowFrom(row.next, line);
    }
    if (line + 1 < lineStarts_.size()) {
        return rowFrom(lineStarts_[line + 1], line + 1);
    }
    return {text_.size(), text_.size(), text_.size()};
}

int MemoText::xOf(const Row& row, size_t pos) const {
    int x = 0;
    for (size_t i = row.start; i < std::min(pos, row.end) && widths_; ++i) {
        x += widths_->advance(text_[i], x);
    }
    return x;
}

// Past a wrapped row's end the caret goes before its last character, so
// that it stays on the row clicked.
size_t MemoText::positionAt(const Row& row, int x) const {
    int left = 0;
    for (size_t i = row.start; i < row.end && widths_; ++i) {
        const int advance = widths_->advance(text_[i], left);
        // The caret goes to the nearer side of a character: with widths of 10, x 14 gives position
        // 1 and x 15 gives 2.
        if (x < left + advance / 2) {
            return i;
        }
        left += advance;
    }
    const bool wrapped = row.next == row.end && row.end < text_.size();
    return wrapped && row.end > row.start ? row.end - 1 : row.end;
}

} // namespace vcl::win32
