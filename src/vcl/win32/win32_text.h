// Conversions between the layer's texts, UTF-16 window texts and UTF-8,
// and reading a window's text. Windows are wide, so what they show does
// not depend on the system's ANSI code page.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/sysutils.h"

#include <string>
#include <vector>

namespace vcl::win32 {

std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const std::wstring& wide);
// A model text as a window shows it: UTF-8 (a path, typed text) as it is,
// anything else as Windows-1250 (a designed text), as displayUtf8 reads it.
std::wstring wideFromModel(const String& text);

// The window's text through the wide interface.
std::wstring windowTextWide(HWND window);
std::string windowTextUtf8(HWND window);

// The program's path and its command line, read wide, as UTF-8.
String executablePath();
std::vector<String> commandLineUtf8();

} // namespace vcl::win32
