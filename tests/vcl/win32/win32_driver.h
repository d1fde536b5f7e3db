// The UI suite's driver on the real Win32 windows: clicks, typing, menu
// commands and keys are messages to the real HWNDs, and what the suite
// reads back comes from those windows. Dialogs and boxes really open: the
// dialog seam is unattended, with its answers given in the real dialogs.
#pragma once

#include "vcl/win32/win32_api.h"

#include "ui/ui_driver.h"
#include "vcl/win32/win32_backend.h"

#include "vcl/forms.h"

namespace vcl::win32 {

// The one backend of the test program, attached for its whole run.
Win32Backend& testBackend();

class Win32Driver : public UiDriver {
  public:
    Win32Driver();
    // Back to the folder it started in: the file dialog leaves the chosen
    // file's folder current, which could then not be removed.
    ~Win32Driver() override;

    void startWith(const std::vector<std::string>& arguments) override;
    void click(const std::string& form, const std::string& control) override;
    void chooseMenu(const std::string& item) override;
    void pressShortCut(uint16_t shortCut) override;
    void chooseMenuByKeys(const std::string& letters) override;
    void closeBox(const std::string& form) override;
    void dropFiles(const std::vector<std::string>& fileNames) override;
    void type(const std::string& edit, const std::string& text) override;
    void typeIn(const std::string& form, const std::string& edit, const std::string& text) override;
    void pressKey(const std::string& form, const std::string& control, Key key) override;
    std::string focusedControl(const std::string& form) override;
    void answerFileDialog(const std::string& fileName) override;
    void cancelFileDialog() override;
    std::string lastDialogInitialName() override;
    int lastDialogInitialFilterIndex() override;
    std::string lastDialogInitialFolder() override;
    bool lastDialogSaves() override;
    std::vector<ShownMessage> messages() override;
    bool visible(const std::string& form) override;
    std::string caption(const std::string& form, const std::string& control = "") override;
    std::string text(const std::string& form, const std::string& control) override;
    bool enabled(const std::string& form, const std::string& control) override;
    bool checked(const std::string& item) override;
    bool readOnly(const std::string& form, const std::string& edit) override;
    std::vector<std::string> items(const std::string& form, const std::string& list) override;
    int itemIndex(const std::string& form, const std::string& list) override;
    void selectItem(const std::string& form, const std::string& list, int index) override;
    int position(const std::string& form, const std::string& control) override;
    void duringNextRun(std::function<void()> act) override;
    void invalidate(const std::string& form) override;
    bool awaitsPaint(const std::string& form) override;
    bool terminated() override;
    std::string applicationTitle() override;

    // The real window of a form (control "") or of one of its controls.
    HWND hwnd(const std::string& form, const std::string& control = "");

  private:
    std::wstring startFolder_;
};

TForm* modelForm(const std::string& name);

// A DROPFILES block of wide names, as the shell hands a drop over; the
// taker frees it.
HGLOBAL shellDropBlock(const std::vector<std::string>& fileNames);

} // namespace vcl::win32
