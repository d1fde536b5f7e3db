// The test hook for modal dialogs: queue the answers to the coming file
// dialogs and read every message box and error box that was shown. Real
// backends also close their boxes at once when the seam is unattended.
#pragma once

#include "vcl/sysutils.h"

#include <deque>
#include <optional>
#include <vector>

namespace vcl {

class TForm;

struct ShownBox {
    const TForm* owner = nullptr; // nullptr: the application (error box)
    String text;
    String caption;
    unsigned flags = 0;
    bool errorBox = false; // the framework's exception box
};

struct FileDialogAnswer {
    bool confirmed = false;
    String fileName;
    int filterIndex = 0; // 0 keeps the dialog's index
};

// How a file dialog was opened: with which name and filter index.
struct FileDialogRun {
    String initialFileName;
    int initialFilterIndex = 0;
};

class DialogSeam {
  public:
    static void answerNextFileDialog(const String& fileName, int filterIndex = 0);
    static void cancelNextFileDialog();
    static size_t pendingFileDialogAnswers();

    static const std::vector<ShownBox>& boxes();
    static const std::vector<FileDialogRun>& fileDialogRuns();

    // Real boxes close as soon as they are shown, and a file dialog with no
    // queued answer counts as cancelled.
    static void setUnattended(bool unattended);
    static bool unattended();

    // Forgets answers and records; attended again.
    static void reset();

    // For the layer itself.
    static std::optional<FileDialogAnswer> takeFileDialogAnswer();
    static void recordBox(ShownBox box);
    static void recordFileDialog(FileDialogRun run);
};

} // namespace vcl
