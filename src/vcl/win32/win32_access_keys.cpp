/*
 * Both lookups fold their letter through the same upper-casing, so results compare directly; rule
 * out 0 first, as both return it for no letter.
 */
#include "vcl/win32/win32_access_keys.h"

#include "vcl/win32/win32_text.h"

#include <string>

namespace vcl::win32 {

namespace {
wchar_t upperCase(wchar_t letter) {
    // CharUpperW converts a single character when the pointer's high bits are zero.
    return static_cast<wchar_t>(
        reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(UINT_PTR(letter)))));
}
} // namespace

wchar_t menuCharLetter(WPARAM wParam) {
    if ((HIWORD(wParam) & MF_POPUP) != 0) {
        return 0;
    }
    // A wide window gets the letter in UTF-16.
    const auto letter = static_cast<wchar_t>(LOWORD(wParam));
    return letter ? upperCase(letter) : 0;
}

wchar_t accessKeyOf(HWND window) {
    const std::wstring caption = windowTextWide(window);
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == L'&') {
            if (caption[i + 1] != L'&') {
                return upperCase(caption[i + 1]);
            }
            // Skips the pair's second "&": "&&&Save" yields S.
            ++i;
        }
    }
    return 0;
}

} // namespace vcl::win32
