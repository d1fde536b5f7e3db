// Alt with a button's underlined letter, for the letters IsDialogMessage
// missed: Wine compares them case-blind in ASCII only, so Alt+š (what a
// Czech keyboard gives without Caps Lock) never found "&Šifrování". With
// no menu item for the letter either, the key reaches the form as
// WM_MENUCHAR.
#include "vcl/win32/win32_form_window.h"

#include "vcl/stdctrls.h"
#include "vcl/win32/win32_text.h"

namespace vcl::win32 {

namespace {

wchar_t upperCase(wchar_t letter) {
    return static_cast<wchar_t>(
        reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(UINT_PTR(letter)))));
}

// The letter after a single "&" ("&&" shows one), upper-cased; 0 if none.
wchar_t accessKey(const std::wstring& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == L'&') {
            if (caption[i + 1] != L'&') {
                return upperCase(caption[i + 1]);
            }
            ++i;
        }
    }
    return 0;
}

} // namespace

// Only for Alt with a letter: in an open drop-down a letter picks items.
LRESULT FormWindow::onMenuChar(WPARAM wParam, LPARAM lParam) {
    // An ANSI window gets the letter as a byte of the system's code page.
    const std::wstring typed = wideFromAnsi(std::string(1, char(LOWORD(wParam) & 0xFF)));
    if ((HIWORD(wParam) & MF_POPUP) == 0 && typed.size() == 1) {
        const wchar_t letter = upperCase(typed[0]);
        for (const Child& each : children_) {
            if (dynamic_cast<TButton*>(each.control) && IsWindowVisible(each.hwnd) &&
                IsWindowEnabled(each.hwnd) && accessKey(windowTextWide(each.hwnd)) == letter) {
                SendMessageA(each.hwnd, BM_CLICK, 0, 0);
                return MAKELRESULT(0, MNC_CLOSE);
            }
        }
    }
    return DefWindowProcA(hwnd_, WM_MENUCHAR, wParam, lParam);
}

} // namespace vcl::win32
