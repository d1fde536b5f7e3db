// Forms and the application object. The first form created becomes the
// main form; Run shows it and runs the backend's message loop (with no
// backend Run returns at once and the caller drives the events).
#pragma once

#include "vcl/controls.h"
#include "vcl/menus.h"

namespace vcl {

// Files dropped onto a window: their full names (UTF-8), in the order the
// system gave them.
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<String>& fileNames)>;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = uint8_t;

class TForm : public TControl {
  public:
    explicit TForm(TComponent* owner);

    Property<String> Caption{this, Prop::Caption};
    // The window is sized by its client area when these are non-zero,
    // else Width and Height are the whole window, frame included.
    int ClientWidth = 0;
    int ClientHeight = 0;
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TMainMenu* Menu = nullptr;
    // When the shown form is hidden (closed, or Visible set false).
    TNotifyEvent OnHide;
    // Set: the window takes files dropped onto it (see acceptsDrop).
    TDropFilesEvent OnDropFiles;
    // The control that takes the focus when the window is first activated
    // (set before it shows); none: the first tab stop.
    TControl* ActiveControl = nullptr;

    // On the main form terminates the application; on others hides. The
    // owner or window of a background run asks the run to stop instead,
    // and the owner closes when it has (vcl/background.h).
    void Close();
    // Clicks the menu item with that shortcut; false when there is none.
    bool IsShortCut(TShortCut shortCut);
    // The controls in their order of creation (the later drawn on top).
    std::vector<TControl*> controls() const;

    void changed(Prop property) override;
    // Whether a drop of these names is taken: OnDropFiles is set, the
    // first name is no folder and no background run waits. The backend's cursor says so while
    // dragging.
    bool acceptsDrop(const std::vector<String>& fileNames) const;
    // For the backends: a drop that acceptsDrop takes runs OnDropFiles as
    // the message loop runs an event; any other does nothing.
    void dropFiles(const std::vector<String>& fileNames);
};

class TApplication : public TComponent {
  public:
    TApplication();

    void Initialize();
    template <class T> void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        formCreated(form);
    }
    void Run();
    void Terminate();

    // The framework's error box: the message, captioned with Title.
    void ShowException(const Exception* exception);
    // Runs one event as the message loop does: an exception that escapes
    // is shown in the error box and the program goes on.
    void deliver(const std::function<void()>& event);

    TForm* MainForm = nullptr;
    bool Terminated = false;
    String ExeName;
    String Title; // by default from ExeName: "/opt/ZUNO.exe" -> "Zuno"

    // Sets ExeName and the default Title from it.
    void setExeName(const String& path);
    // Destroys every form and starts afresh: for tests.
    void reset();

  private:
    void formCreated(TForm* form);
};

extern TApplication* Application;

// The default title: file name without folder, cut at its first dot,
// letters after the first in lower case.
String titleFromExeName(const String& path);

} // namespace vcl
