// The system's open-file dialog and message box for the layer's dialogs,
// and the test hook that closes them as soon as they are shown.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/dialogs.h"
#include "vcl/win32/win32_backend.h"

#include <optional>
#include <string>

namespace vcl::win32 {

// GetOpenFileNameA with the dialog's filter, name and index; on confirm
// stores the chosen name (ANSI bytes) and index and returns true.
bool runOpenDialog(TOpenDialog& dialog, HWND owner);
// MessageBoxA; the answer is not used.
void runMessageBox(HWND owner, const String& text, const String& caption, unsigned flags);

// The test hook's state: while closing, each shown dialog is answered.
struct DialogCloser {
    static void setClosing(bool closing);
    // nullopt: cancel.
    static void queueFileAnswer(std::optional<std::wstring> fileName);
    static const std::vector<ClosedBox>& closed();
    static void forget();
};

// The filter "Shown|pattern|..." as OPENFILENAME wants it: NUL-separated,
// ended by two NULs.
std::string openFileFilter(const String& filter);

} // namespace vcl::win32
