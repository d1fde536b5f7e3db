// What the UI suite needs of a running program: a driver starts it, acts
// as the user and reads back what the windows show. The model driver runs
// headless; the Qt and Win32 drivers act on real widgets.
//
// Every text going in or out is in display form (UTF-8), as the user sees
// and types it; designed Windows-1250 texts are compared as displayUtf8().
// Forms are named "Form1" to "Form5"; controls and menu items by
// their component names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShownMessage {
    std::string owner; // the owning form's name; "" for the application
    std::string text;
    std::string caption;
    unsigned flags = 0;
    bool errorBox = false; // the framework's exception box
};

class UiDriver {
  public:
    virtual ~UiDriver() = default;

    // Starts the program afresh (fresh globals and windows), up to its
    // message loop; with arguments, as run with them after its name.
    void start() { startWith({}); }
    virtual void startWith(const std::vector<std::string>& arguments) = 0;

    virtual void click(const std::string& form, const std::string& control) = 0;
    virtual void chooseMenu(const std::string& item) = 0;
    virtual void pressShortCut(uint16_t shortCut) = 0; // on the main window
    // With the focus in PasswordEdit, Alt with the first letter opens the
    // main menu it underlines and each further letter takes the item it
    // underlines there, as typed (ASCII letters, lower case).
    virtual void chooseMenuByKeys(const std::string& letters) = 0;
    virtual void closeBox(const std::string& form) = 0;
    // Files dragged onto the main window and dropped there (full names),
    // as the system's file manager hands them over.
    virtual void dropFiles(const std::vector<std::string>& fileNames) = 0;
    virtual void type(const std::string& edit, const std::string& text) = 0; // Form1's edits
    // Types into an edit of any form, replacing its text; a read-only or
    // disabled edit keeps its own.
    virtual void typeIn(const std::string& form, const std::string& edit,
                        const std::string& text) = 0;

    // A key pressed on a control, which takes the focus first.
    enum class Key { Tab, Enter, Escape };
    virtual void pressKey(const std::string& form, const std::string& control, Key key) = 0;
    // The control of the form that has the keyboard focus; "" for none.
    virtual std::string focusedControl(const std::string& form) = 0;

    // Answers for the coming file dialogs, in order.
    virtual void answerFileDialog(const std::string& fileName) = 0;
    virtual void cancelFileDialog() = 0;
    // The name and filter index the last file dialog opened with.
    virtual std::string lastDialogInitialName() = 0;
    virtual int lastDialogInitialFilterIndex() = 0;
    // The folder the last file dialog was told to start in ("" for none).
    virtual std::string lastDialogInitialFolder() = 0;
    // The last file dialog asked for a name to save to.
    virtual bool lastDialogSaves() = 0;

    // Message boxes and error boxes since start(), oldest first.
    virtual std::vector<ShownMessage> messages() = 0;

    virtual bool visible(const std::string& form) = 0;
    // A form's caption (control ""), a control's caption or text.
    virtual std::string caption(const std::string& form, const std::string& control = "") = 0;
    // The text of Form1's edits or Form2's memo.
    virtual std::string text(const std::string& form, const std::string& control) = 0;
    // A control or a main menu item (form "Form1") takes input.
    virtual bool enabled(const std::string& form, const std::string& control) = 0;
    // A main menu item shows its check mark (a radio item its dot).
    virtual bool checked(const std::string& item) = 0;
    // An edit shows its text read-only: to be selected and copied only.
    virtual bool readOnly(const std::string& form, const std::string& edit) = 0;
    // A list box's items as shown, and the selected one (-1: none).
    virtual std::vector<std::string> items(const std::string& form, const std::string& list) = 0;
    virtual int itemIndex(const std::string& form, const std::string& list) = 0;
    // The user clicks the list box's item.
    virtual void selectItem(const std::string& form, const std::string& list, int index) = 0;
    // A progress bar's position as shown.
    virtual int position(const std::string& form, const std::string& control) = 0;
    // Runs act on the window thread inside the next long run, once its
    // progress window is shown; act may queue another for a later moment.
    virtual void duringNextRun(std::function<void()> act) = 0;
    // Marks the whole window to be drawn again without handling events;
    // awaitsPaint() tells whether it has not been drawn since. Headless,
    // nothing is drawn and nothing waits.
    virtual void invalidate(const std::string& form) = 0;
    virtual bool awaitsPaint(const std::string& form) = 0;

    virtual bool terminated() = 0;
    virtual std::string applicationTitle() = 0;
};

// Each suite build supplies its driver.
std::unique_ptr<UiDriver> makeUiDriver();
