// Work that would freeze the windows runs on a thread of its own while the
// window thread waits in a modal loop, as a modal dialog's caller waits:
// the windows repaint and move, the owner's commands (buttons and menu
// items) are disabled and the busy cursor shows. A window of the run (a
// progress window) opens modal over the owner once the run has lasted
// showAfterMs. Closing the owner or that window meanwhile asks the work to
// stop; the owner then closes once the work has ended.
#pragma once

#include "vcl/forms.h"

#include <functional>

namespace vcl {

struct TBackgroundRun {
    TForm* owner = nullptr;
    TForm* window = nullptr; // none: nothing opens
    int showAfterMs = 300;
    std::function<void()> work;     // on a thread of its own
    std::function<void()> onTick;   // on the window thread, about every kTickMs
    std::function<void()> onCancel; // on the window thread; work should end soon
};

inline constexpr int kTickMs = 50;

// Returns once work has returned, with the owner's commands as they were
// and the window hidden; what work threw is thrown here. One run at a
// time: a run asked for during another is refused with Exception.
void RunInBackground(const TBackgroundRun& run);

// True while a run waits: the commands are the run's owner's, and a drop
// of files is refused as they are.
bool runningInBackground();

// For TForm::Close: true when form is the owner or the window of the run
// that waits now, which is then asked to stop (the owner closes after it).
bool closeDuringRun(TForm& form);

} // namespace vcl
