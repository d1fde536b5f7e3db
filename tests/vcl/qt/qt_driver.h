// The UI driver on real Qt widgets: it clicks the buttons and menus with
// QTest and types into the edits; the backend answers the real file dialog
// and closes the real boxes from the dialog seam. It reads back what the
// widgets and the boxes showed.
#pragma once

#include "ui/ui_driver.h"
#include "vcl/dialog_seam.h"
#include "vcl/qt/qt_backend.h"

#include <QTimer>

#include <functional>
#include <memory>

class QMainWindow;
class QAction;

namespace vcl::qt {

// Acts once on the next modal window as the user would, when it is on
// screen; stops watching when it goes out of scope. The seam must be
// attended, or the backend closes the window first.
class OnNextModal {
  public:
    explicit OnNextModal(std::function<void(QWidget&)> act);
    ~OnNextModal();
    OnNextModal(const OnNextModal&) = delete;
    OnNextModal& operator=(const OnNextModal&) = delete;

    bool acted() const { return acted_; }

  private:
    std::unique_ptr<QTimer> timer_;
    bool acted_ = false;
};

class QtDriver : public UiDriver {
  public:
    explicit QtDriver(QtBackend& backend);
    ~QtDriver() override;

    void startWith(const std::vector<std::string>& arguments) override;
    void click(const std::string& form, const std::string& control) override;
    void chooseMenu(const std::string& item) override;
    void pressShortCut(uint16_t shortCut) override;
    void chooseMenuByKeys(const std::string& letters) override;
    void closeBox(const std::string& form) override;
    void dropFiles(const std::vector<std::string>& fileNames) override;
    // Whether the main window takes a drag of these files as it enters:
    // what the cursor shows.
    bool dragEntered(const std::vector<std::string>& fileNames);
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

    QMainWindow* window(const std::string& form) const;
    QWidget* widget(const std::string& form, const std::string& control) const;
    QAction* action(const std::string& item) const;

  private:
    void activate(QMainWindow* window);

    QtBackend& backend_;
    std::unique_ptr<QObject> paintWatch_;
};

// The one backend of the test program, on its QApplication.
QtBackend& testBackend();

// Types text as key presses (letters outside Latin-1 too).
void typeInto(QWidget* widget, const QString& text);

} // namespace vcl::qt
