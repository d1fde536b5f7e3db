// The memo: the model's TMemo on our own memo window (win32_memo_window),
// its text converted straight into the window's wiped memory, and the
// user's edits given back to the model when it loses the focus or its form
// hides.
#pragma once

#include "vcl/win32/win32_controls.h"
#include "vcl/win32/win32_memo_text.h"

#include "vcl/stdctrls.h"

namespace vcl::win32 {

std::unique_ptr<ChildControl> makeMemo(TMemo& memo, HWND parent, unsigned id, HFONT font);

// A memo's text as the Qt backend shows it: UTF-8 when all of it is (as
// today's editors save a letter), else as a Czech Windows reads it. With
// utf8 false it is read as Windows-1250 at once; utf8 tells how it was
// read.
WideText memoWide(std::string_view text, bool& utf8);
// The memo's text back in the model's UTF-8; a lone surrogate becomes
// U+FFFD.
std::string memoUtf8(const WideText& text);

} // namespace vcl::win32
