// What a screen reader learns of the memo: the system's own object for a
// window's client area, told that it is editable text, named by its form's
// caption (not by its text, which the system would take), its value the
// text. A reader given the value holds its own copy of it.
#pragma once

#include "vcl/win32/win32_api.h"
#include "vcl/win32/win32_memo_text.h"

namespace vcl::win32 {

// The answer to WM_GETOBJECT for the client area (0 for any other object).
// text gives the memo's text at the moment it is asked for.
LRESULT memoAccessibleObject(HWND window, WPARAM flags, LPARAM objectId,
                             WideText (*text)(HWND window));

} // namespace vcl::win32
