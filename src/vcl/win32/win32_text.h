// Conversions between the layer's 8-bit texts, UTF-16 window texts and
// UTF-8, and reading a window's text.
#pragma once

#include "vcl/win32/win32_api.h"

#include <string>

namespace vcl::win32 {

std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const std::wstring& wide);
// ANSI bytes (the system's code page, Windows-1250 on a Czech system).
std::wstring wideFromAnsi(const std::string& ansi);
std::string utf8FromAnsi(const std::string& ansi);

// The window's text through the ANSI and the wide interface.
std::string windowTextAnsi(HWND window);
std::wstring windowTextWide(HWND window);

} // namespace vcl::win32
