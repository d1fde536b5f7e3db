// The one seam between the model and a window system. A backend realises
// forms from the model, shows property changes, runs the loop and the
// modal dialogs. With none attached the model runs headless.
//
// A backend calls into the model through TApplication::deliver (for every
// user event: clicks, menu choices, shortcuts, close boxes), so an escaping
// exception ends in the framework's error box, and stores the user's edits
// with Property::store so they are not pushed back to it.
#pragma once

#include "vcl/classes.h"

#include <functional>

namespace vcl {

class TApplication;
class TForm;
class TOpenDialog;
class TSaveDialog;

class Backend {
  public:
    virtual ~Backend() = default;

    // Builds the native window and its controls from the form's state.
    virtual void realise(TForm& form) = 0;
    // The form or component is about to be destroyed.
    virtual void release(TComponent& component) = 0;
    // A property changed; ignore components of forms not realised yet. For a
    // form, Prop::Visible shows or hides the window (modelessly). For a list
    // box, Prop::Items asks for all its items and its ItemIndex anew.
    virtual void changed(TComponent& component, Prop property) = 0;
    // Dispatches events until terminate() is called.
    virtual void run(TApplication& application) = 0;
    virtual void terminate() = 0;
    // The system's open-file dialog, opened with dialog.FileName and
    // dialog.FilterIndex; on confirm stores both and returns true.
    virtual bool executeOpenDialog(TOpenDialog& dialog, const TForm* owner) = 0;
    // The save-file dialog, likewise; with ofOverwritePrompt in Options it
    // asks before an existing file is taken. A backend without one cancels.
    virtual bool executeSaveDialog(TSaveDialog& /*dialog*/, const TForm* /*owner*/) {
        return false;
    }
    // A modal box with an OK button; owner nullptr: the application.
    virtual void messageBox(const TForm* owner, const String& text, const String& caption,
                            unsigned flags) = 0;
    // The framework's error box for an exception (caption: the title).
    virtual void errorBox(const String& text, const String& caption) = 0;
    // A long task (a memo loading a file) begins or ends: the busy cursor
    // shows meanwhile. Calls nest; a backend may show nothing.
    virtual void setBusy(bool /*busy*/) {}

    // A modal wait, as a modal dialog's caller waits: dispatches events
    // (paint, move, timers, input to the windows that take it) until done()
    // is true, and calls tick() about every tickMs. wake() may be called
    // from any thread: the wait then looks at done() again at once. Both
    // default to the headless wait, which only ticks.
    virtual void waitModal(const std::function<bool()>& done, const std::function<void()>& tick,
                           int tickMs);
    virtual void wake();
    // The form stays above the main window and the program's other windows
    // take no input while it is shown (set before showing it), or no more.
    // The main window stays enabled: a background run has disabled its
    // commands, and its close box stops the run.
    virtual void setModal(TForm& /*form*/, bool /*modal*/) {}
};

// The busy cursor for as long as it lives, an escaping error included.
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// nullptr detaches; the caller keeps ownership.
void setBackend(Backend* backend);
Backend* backend();

} // namespace vcl
