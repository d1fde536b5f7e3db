// The UI driver on real Qt widgets: it clicks the buttons and menus with
// QTest, types into the edits, answers the real file dialog and closes the
// real message boxes, and reads back what the widgets show.
#pragma once

#include "ui/ui_driver.h"
#include "vcl/qt/qt_backend.h"

#include <QMessageBox>
#include <QStringList>

#include <deque>
#include <optional>

class QMainWindow;
class QAction;

namespace vcl::qt {

// A message box as it was on screen.
struct SeenBox {
    ShownMessage message;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButtons buttons;
};

// A file dialog as it opened.
struct SeenFileDialog {
    std::string initialName;
    int initialFilterIndex = 0;
    QStringList nameFilters;
    QStringList shownFilters; // as the dialog's filter box lists them
    int fileMode = -1;
    int acceptMode = -1;
};

class QtDriver : public UiDriver {
  public:
    explicit QtDriver(QtBackend& backend);
    ~QtDriver() override;

    void startWith(const std::vector<std::string>& arguments) override;
    void click(const std::string& form, const std::string& control) override;
    void chooseMenu(const std::string& item) override;
    void pressShortCut(uint16_t shortCut) override;
    void closeBox(const std::string& form) override;
    void type(const std::string& edit, const std::string& text) override;
    void pressKey(const std::string& form, const std::string& control, Key key) override;
    std::string focusedControl(const std::string& form) override;
    void answerFileDialog(const std::string& fileName) override;
    void cancelFileDialog() override;
    std::string lastDialogInitialName() override;
    int lastDialogInitialFilterIndex() override;
    std::vector<ShownMessage> messages() override;
    bool visible(const std::string& form) override;
    std::string caption(const std::string& form, const std::string& control = "") override;
    std::string text(const std::string& form, const std::string& control) override;
    bool terminated() override;
    std::string applicationTitle() override;

    QMainWindow* window(const std::string& form) const;
    QWidget* widget(const std::string& form, const std::string& control) const;
    QAction* action(const std::string& item) const;
    const std::vector<SeenBox>& boxes() const { return boxes_; }
    const std::vector<SeenFileDialog>& fileDialogs() const { return fileDialogs_; }

  private:
    void onMessageBox(QMessageBox& box);
    void onFileDialog(QFileDialog& dialog);
    void activate(QMainWindow* window);

    QtBackend& backend_;
    std::deque<std::optional<std::string>> answers_; // nullopt: cancel
    std::vector<SeenBox> boxes_;
    std::vector<SeenFileDialog> fileDialogs_;
};

// The one backend of the test program, on its QApplication.
QtBackend& testBackend();

// Types text as key presses (letters outside Latin-1 too).
void typeInto(QWidget* widget, const QString& text);

} // namespace vcl::qt
