// The dots per inch a window is shown at, and the layer's 96-dpi design
// units scaled to them. The per-monitor functions are looked up at run
// time, so the program still starts on systems that lack them.
#pragma once

#include "vcl/win32/win32_api.h"

namespace vcl::win32 {

// The dpi the forms are designed at: their bounds and font heights.
constexpr int designDpi = 96;

// The window's dpi (its monitor's, for a per-monitor aware program), else
// the system's; never below 1.
int dpiOf(HWND window);

// Design units as pixels at dpi, rounded to the nearest (MulDiv).
int scaled(int designUnits, int dpi);

// The window rectangle around a client rectangle, with the frame and menu
// bar drawn at dpi.
RECT frameAround(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi);

} // namespace vcl::win32
