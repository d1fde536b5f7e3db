#include "vcl/dialogs.h"

#include "vcl/backend.h"
#include "vcl/dialog_seam.h"

namespace vcl {

namespace {
bool take(TOpenDialog& dialog, const FileDialogAnswer& answer) {
    if (!answer.confirmed) {
        return false;
    }
    dialog.FileName = answer.fileName;
    if (answer.filterIndex > 0) {
        dialog.FilterIndex = answer.filterIndex;
    }
    return true;
}

// Both dialogs answer from the seam alike; only the backend's call differs.
bool runFileDialog(TOpenDialog& dialog, bool save) {
    DialogSeam::recordFileDialog({dialog.FileName, dialog.FilterIndex, dialog.InitialDir, save});
    Backend* attached = backend();
    // Without a real dialog the model answers; a backend answering inside
    // its own takes the queued answer (or cancels when unattended) itself.
    if (!attached || !DialogSeam::answersInRealDialogs()) {
        if (std::optional<FileDialogAnswer> answer = DialogSeam::takeFileDialogAnswer()) {
            return take(dialog, *answer);
        }
        if (!attached || DialogSeam::unattended()) {
            return false;
        }
    }
    const TForm* owner = Application ? Application->MainForm : nullptr;
    return save ? attached->executeSaveDialog(static_cast<TSaveDialog&>(dialog), owner)
                : attached->executeOpenDialog(dialog, owner);
}
} // namespace

bool TOpenDialog::Execute() {
    return runFileDialog(*this, false);
}

bool TSaveDialog::Execute() {
    return runFileDialog(*this, true);
}

int MessageBox(const TForm* owner, const String& text, const String& caption, unsigned flags) {
    // Recorded before the backend is called, since noteOnScreen amends the last record while or
    // after the box shows.
    DialogSeam::recordBox({.owner = owner, .text = text, .caption = caption, .flags = flags});
    if (Backend* attached = backend()) {
        attached->messageBox(owner, text, caption, flags);
    }
    return IDOK;
}

} // namespace vcl
