// Alt with a button's underlined letter, for the letters IsDialogMessage
// missed: Wine compares them case-blind in ASCII only, so Alt+š (what a
// Czech keyboard gives without Caps Lock) never found "&Šifrování". With
// no menu item for the letter either, the key reaches the form as
// WM_MENUCHAR, whose letter the form matches against its buttons' keys.
#pragma once

#include "vcl/win32/win32_api.h"

namespace vcl::win32 {

// WM_MENUCHAR's letter, upper-cased; 0 when it is not Alt with a letter
// (in an open drop-down a letter picks items).
wchar_t menuCharLetter(WPARAM wParam);
// The letter after a single "&" of the window's text ("&&" shows one),
// upper-cased; 0 if none.
wchar_t accessKeyOf(HWND window);

} // namespace vcl::win32
