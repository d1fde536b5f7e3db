// The one test hook for modal dialogs, for every backend: queue the answers
// to the coming file dialogs and read every message box and error box that
// was shown. Real backends also note what their windows showed, close their
// boxes at once when unattended, and may answer inside their real dialogs.
#pragma once

#include "vcl/sysutils.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

class TForm;

struct ShownBox {
    const TForm* owner = nullptr; // nullptr: the application (error box)
    String text;
    String caption;
    unsigned flags = 0;
    bool errorBox = false; // the framework's exception box
    // As the real window showed them (UTF-8); empty when headless.
    std::string onScreenText = {};
    std::string onScreenCaption = {};
};

struct FileDialogAnswer {
    bool confirmed = false;
    String fileName;
    int filterIndex = 0; // 0 keeps the dialog's index
};

// How a file dialog was opened: with which name, filter index and folder,
// to open a file or to save one.
struct FileDialogRun {
    String initialFileName;
    int initialFilterIndex = 0;
    String initialDir = {};
    bool save = false;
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

    // The queued answers are given by the backend inside its real dialog
    // once it is on screen, not by the model before the backend is asked.
    static void setAnswersInRealDialogs(bool inRealDialogs);
    static bool answersInRealDialogs();

    // Runs act on the window thread inside the next background run, once
    // its window is shown: a test acts there as the user would then.
    static void actDuringNextRun(std::function<void()> act);

    // Forgets answers, acts and records; both switches off again.
    static void reset();

    // For the layer and its backends.
    static std::optional<FileDialogAnswer> takeFileDialogAnswer();
    // The act queued for a run, or an empty one.
    static std::function<void()> takeRunAct();
    static void recordBox(ShownBox box);
    static void recordFileDialog(FileDialogRun run);
    // Amends the last recorded box with what its real window showed.
    static void noteOnScreen(std::string text, std::string caption);
};

} // namespace vcl
