#include "vcl/dialogs.h"

#include "vcl/backend.h"
#include "vcl/dialog_seam.h"

namespace vcl {

bool TOpenDialog::Execute() {
    std::optional<FileDialogAnswer> answer = DialogSeam::takeFileDialogAnswer();
    DialogSeam::recordFileDialog({FileName, FilterIndex});
    if (answer) {
        if (!answer->confirmed) {
            return false;
        }
        FileName = answer->fileName;
        if (answer->filterIndex > 0) {
            FilterIndex = answer->filterIndex;
        }
        return true;
    }
    Backend* attached = backend();
    if (!attached || DialogSeam::unattended()) {
        return false;
    }
    const TForm* owner = Application ? Application->MainForm : nullptr;
    return attached->executeOpenDialog(*this, owner);
}

int MessageBox(const TForm* owner, const String& text, const String& caption, unsigned flags) {
    DialogSeam::recordBox({owner, text, caption, flags, false});
    if (Backend* attached = backend()) {
        attached->messageBox(owner, text, caption, flags);
    }
    return IDOK;
}

} // namespace vcl
