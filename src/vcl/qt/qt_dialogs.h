// The Qt backend's modal windows: the file dialogs and the message
// boxes, both on the dialog seam (each box notes what it showed and closes
// at once when unattended; the seam's answers go into the real dialog).
#pragma once

#include "vcl/dialogs.h"

#include <Qt>

class QWidget;

namespace vcl::qt {

// A QFileDialog with the dialog's filter, name and index, over parent; on
// confirm stores the chosen name (local 8-bit) and index and returns true.
bool runOpenDialog(TOpenDialog& dialog, QWidget* parent);
// The same for a name to save to; Qt asks before an existing file is taken
// when the options say so.
bool runSaveDialog(TSaveDialog& dialog, QWidget* parent);
// A box with an OK button and the icon of flags' MB_ICON* bits.
void runMessageBox(QWidget* parent, const String& text, const String& caption, unsigned flags,
                   Qt::WindowModality modality);

} // namespace vcl::qt
