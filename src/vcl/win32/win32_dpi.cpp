#include "vcl/win32/win32_dpi.h"

namespace vcl::win32 {

namespace {

// A user32 function by name; nullptr where this system has none.
template <typename Function> Function user32(const char* name) {
    HMODULE user = GetModuleHandleA("user32.dll");
    FARPROC found = user ? GetProcAddress(user, name) : nullptr;
    // Through void(*)(), which any function pointer may be cast to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : designDpi;
    ReleaseDC(nullptr, screen);
    return dpi;
}

} // namespace

int dpiOf(HWND window) {
    static const auto forWindow = user32<DpiForWindow>("GetDpiForWindow");
    static const auto forSystem = user32<DpiForSystem>("GetDpiForSystem");
    int dpi = 0;
    if (window && forWindow) {
        dpi = static_cast<int>(forWindow(window));
    }
    if (dpi <= 0 && forSystem) {
        dpi = static_cast<int>(forSystem());
    }
    if (dpi <= 0) {
        dpi = screenDpi();
    }
    return dpi > 0 ? dpi : designDpi;
}

int scaled(int designUnits, int dpi) {
    return MulDiv(designUnits, dpi, designDpi);
}

// Without the per-dpi function the frame is the system's one size.
RECT frameAround(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi) {
    static const auto adjust = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&client, style, menu, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&client, style, menu, exStyle);
    }
    return client;
}

} // namespace vcl::win32
