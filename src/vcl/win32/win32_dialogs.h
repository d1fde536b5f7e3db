// The system's file dialogs and message box for the layer's dialogs.
// Both consult the layer's dialog seam: when unattended each box is read
// and closed as soon as it shows, and with answers in real dialogs the
// file dialog takes the queued answer on screen.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/dialogs.h"

#include <string>

namespace vcl::win32 {

// GetOpenFileNameW with the dialog's filter, name and index; on confirm
// stores the chosen name (UTF-8) and index and returns true.
bool runOpenDialog(TOpenDialog& dialog, HWND owner);
// GetSaveFileNameW likewise; the system asks before a file is replaced
// when the options say so.
bool runSaveDialog(TSaveDialog& dialog, HWND owner);
// MessageBoxW; the answer is not used.
void runMessageBox(HWND owner, const String& text, const String& caption, unsigned flags);

// The filter "Shown|pattern|..." as OPENFILENAME wants it: NUL-separated,
// ended by two NULs.
std::wstring openFileFilter(const String& filter);

} // namespace vcl::win32
