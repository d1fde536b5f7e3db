// The windows drawn from their 96-dpi design at the screen's dpi, read from
// the real HWNDs: CTest runs this at 96 dpi and, in a prefix of its own, at
// 144 dpi (ZUNO_TEST_DPI says which). The main window then goes to the
// other dpi and back, as on a move to another monitor.
#include "win32_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Beside the system's types, where the test macros look for them.
bool operator==(const SIZE& a, const SIZE& b) {
    return a.cx == b.cx && a.cy == b.cy;
}

bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

void PrintTo(const SIZE& size, std::ostream* out) {
    *out << size.cx << " x " << size.cy;
}

void PrintTo(const RECT& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom
         << ")";
}

namespace vcl::win32 {
namespace {

// What the windows measure at one dpi, in pixels.
struct Layout {
    int dpi;
    SIZE mainClient;
    RECT encryptButton; // in the main window's client area
    RECT passwordEdit;
    int fontHeight; // the form's font; Label3's is larger
    int titleFontHeight;
    SIZE emblem; // the main window's picture and its control
    SIZE aboutPicture;
    SIZE viewer; // the whole window, which gives no client size
    int tipWidth;
};

constexpr Layout layouts[] = {
    {96,
     {453, 264},
     {200, 120, 305, 153},
     {200, 184, 425, 205},
     -11,
     -16,
     {125, 132},
     {338, 299},
     {530, 418},
     600},
    {144,
     {680, 396},
     {300, 180, 458, 230},
     {300, 276, 638, 308},
     -17,
     -24,
     {188, 198},
     {507, 449},
     {795, 627},
     900},
};

const Layout& layoutAt(int dpi) {
    for (const Layout& each : layouts) {
        if (each.dpi == dpi) {
            return each;
        }
    }
    throw std::invalid_argument("no layout at " + std::to_string(dpi) + " dpi");
}

int screenDpi() {
    const char* wanted = std::getenv("ZUNO_TEST_DPI");
    return wanted && *wanted ? std::atoi(wanted) : 96;
}

RECT clientBounds(HWND control) {
    RECT bounds;
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

SIZE windowSize(HWND window, bool client) {
    RECT bounds;
    if (client) {
        GetClientRect(window, &bounds);
    } else {
        GetWindowRect(window, &bounds);
    }
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

SIZE pictureSize(HWND image) {
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    return {size.bmWidth, size.bmHeight};
}

// A bitmap's pixels as 24-bit rows at the size, stretched as the backend
// stretches when the size is another.
std::vector<unsigned char> pixelsAt(HBITMAP bitmap, SIZE size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ fromBefore = SelectObject(from, bitmap);
    HGDIOBJ toBefore = SelectObject(to, copy);
    BITMAP own = {};
    GetObjectA(bitmap, sizeof own, &own);
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, own.bmWidth, own.bmHeight, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> pixels(first, first + (size.cx * 3 + 3) / 4 * 4 * size.cy);
    SelectObject(from, fromBefore);
    SelectObject(to, toBefore);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(copy);
    return pixels;
}

long distance(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum;
}

HBITMAP resourceBitmap(const char* name) {
    return static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
}

int fontHeight(HWND control) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA described = {};
    GetObjectA(font, sizeof described, &described);
    return described.lfHeight;
}

struct TooltipSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findTooltip(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TooltipSearch*>(data);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) == 0 &&
        GetWindow(window, GW_OWNER) == search->owner) {
        search->found = window;
    }
    return TRUE;
}

HWND tooltipOf(HWND owner) {
    TooltipSearch search = {owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The main window's measures at the layout's dpi.
void expectMainWindow(Win32Driver& ui, const Layout& expected) {
    SCOPED_TRACE(std::to_string(expected.dpi) + " dpi");
    HWND main = ui.hwnd("Form1");
    EXPECT_EQ(windowSize(main, true), expected.mainClient);
    EXPECT_EQ(clientBounds(ui.hwnd("Form1", "EncryptBtn")), expected.encryptButton);
    EXPECT_EQ(clientBounds(ui.hwnd("Form1", "PasswordEdit")), expected.passwordEdit);
    EXPECT_EQ(fontHeight(ui.hwnd("Form1", "EncryptBtn")), expected.fontHeight);
    EXPECT_EQ(fontHeight(ui.hwnd("Form1", "Label1")), expected.fontHeight);
    EXPECT_EQ(fontHeight(ui.hwnd("Form1", "Label3")), expected.titleFontHeight);
    EXPECT_EQ(pictureSize(ui.hwnd("Form1", "Image1")), expected.emblem);
    EXPECT_EQ(windowSize(ui.hwnd("Form1", "Image1"), false), expected.emblem);
    HWND tooltip = tooltipOf(main);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), expected.tipWidth);
}

class ScreenDpi : public ::testing::Test {
  protected:
    void SetUp() override { ui.start(); }
    Win32Driver ui;
    const Layout& layout = layoutAt(screenDpi());
};

// The manifest makes the program aware of each monitor's dpi; else the
// system would stretch its windows as bitmaps.
TEST_F(ScreenDpi, IsTheDpiTheWindowsAreShownAtPerMonitor) {
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        HWND window = ui.hwnd(form);
        EXPECT_EQ(static_cast<int>(GetDpiForWindow(window)), layout.dpi) << form;
        EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window)),
                  DPI_AWARENESS_PER_MONITOR_AWARE)
            << form;
    }
}

TEST_F(ScreenDpi, ScalesTheMainWindowAndItsControls) {
    expectMainWindow(ui, layout);
}

TEST_F(ScreenDpi, ScalesTheOtherWindowsAndThePicture) {
    EXPECT_EQ(windowSize(ui.hwnd("Form2"), false), layout.viewer);
    EXPECT_EQ(pictureSize(ui.hwnd("Form3", "Image1")), layout.aboutPicture);
}

// At 96 dpi a picture is its design itself; from 144 dpi up it is brought
// to its size from the drawing at twice the size, not enlarged from the
// design, which would be soft.
TEST_F(ScreenDpi, DrawsThePicturesFromTheirSharpestDrawing) {
    struct Case {
        const char* form;
        const char* design;
        const char* twice;
    };
    for (const Case& each :
         {Case{"Form1", "EMBLEM", "EMBLEM2X"}, Case{"Form3", "ABOUT", "ABOUT2X"}}) {
        SCOPED_TRACE(each.form);
        HWND image = ui.hwnd(each.form, "Image1");
        const SIZE size = pictureSize(image);
        const auto shown = pixelsAt(
            reinterpret_cast<HBITMAP>(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0)), size);
        HBITMAP design = resourceBitmap(each.design);
        HBITMAP twice = resourceBitmap(each.twice);
        ASSERT_NE(design, nullptr);
        ASSERT_NE(twice, nullptr);
        const long fromDesign = distance(shown, pixelsAt(design, size));
        const long fromTwice = distance(shown, pixelsAt(twice, size));
        if (layout.dpi == 96) {
            EXPECT_EQ(fromDesign, 0);
        } else {
            EXPECT_LT(fromTwice, fromDesign);
        }
        DeleteObject(design);
        DeleteObject(twice);
    }
}

// The system suggests the window's new rectangle; the window takes its
// place and keeps its designed client area at the new dpi.
TEST_F(ScreenDpi, RescalesOnAMoveToAnotherDpiAndBack) {
    const Layout& other = layoutAt(layout.dpi == 96 ? 144 : 96);
    HWND main = ui.hwnd("Form1");
    int from = layout.dpi;
    for (const Layout* to : {&other, &layout}) {
        RECT before;
        GetWindowRect(main, &before);
        RECT suggested = before;
        OffsetRect(&suggested, 30, 20);
        suggested.right = suggested.left + MulDiv(before.right - before.left, to->dpi, from);
        suggested.bottom = suggested.top + MulDiv(before.bottom - before.top, to->dpi, from);
        from = to->dpi;
        SendMessageA(main, WM_DPICHANGED, MAKEWPARAM(to->dpi, to->dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        testBackend().processMessages();
        RECT now;
        GetWindowRect(main, &now);
        EXPECT_EQ(now.left, suggested.left);
        EXPECT_EQ(now.top, suggested.top);
        expectMainWindow(ui, *to);
    }
}

} // namespace
} // namespace vcl::win32
