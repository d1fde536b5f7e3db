/*
 * Drives the real program through its Qt widgets for the UI tests. One QApplication and one
 * backend serve the whole test program, while startWith resets the program and runs it afresh.
 * Steps and queries name a form and a control; the name is looked up in the model, the backend
 * gives the matching Qt object, and mouse, key or drag events go to it. Results are read from the
 * widgets, except for dialogs and message boxes, which DialogSeam records. A name that can't be
 * resolved throws, so a mistyped test fails at that step.
 */
#include "qt_driver.h"

#include "app/app_assets.h"
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/fresh_program.h"
#include "vcl/qt/qt_text.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vcl::qt {

namespace {

// The QApplication and the backend live for the whole test program.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "zuno-qt-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        registerProgramAssets();
        backend_ = std::make_unique<QtBackend>();
        setBackend(backend_.get());
    }
    void TearDown() override {
        // The order matters: the components go while the backend is attached, then the backend
        // goes while Qt is still running, and the QApplication goes last because no widget may
        // outlive it.
        Application->reset();
        setBackend(nullptr);
        backend_.reset();
        application_.reset();
    }
    static QtBackend& backend() { return *backend_; }

  private:
    std::unique_ptr<QApplication> application_;
    // Static so that backend() works without the environment object, which belongs to GoogleTest.
    // It is null before SetUp and after TearDown.
    static inline std::unique_ptr<QtBackend> backend_;
};

// Runs during static initialisation, before any test starts. GoogleTest takes ownership of the
// environment and deletes it.
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

TForm* modelForm(const std::string& name) {
    // The cast gives null both for an unknown name and for a component that isn't a form, so one
    // check covers the two.
    auto* form = dynamic_cast<TForm*>(Application->FindComponent(name));
    if (!form) {
        throw std::invalid_argument("no form " + name);
    }
    return form;
}

} // namespace

QtBackend& testBackend() {
    return QtEnvironment::backend();
}

void typeInto(QWidget* widget, const QString& text) {
    // Goes by code points, so a character that needs two UTF-16 units is still one key press.
    // ASCII has key codes of its own; any other letter is sent as text with an unknown key. "aš"
    // is thus one keyClick and one sendKeyEvent.
    for (const char32_t code : text.toUcs4()) {
        const QString letter = QString::fromUcs4(&code, 1);
        if (code < 0x80) {
            QTest::keyClick(widget, static_cast<char>(code));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, letter, Qt::NoModifier);
        }
    }
}

OnNextModal::OnNextModal(std::function<void(QWidget&)> act) : timer_(std::make_unique<QTimer>()) {
    // The timer runs inside the modal window's own event loop, which is how the action gets its
    // turn while the code that opened the window is still blocked. The callback uses this object,
    // whose destruction also destroys the timer and so ends the watch.
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this, act] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown) {
            return;
        }
        // Stopped before the wait and the action, since both can process events and a running
        // timer would then act a second time.
        timer_->stop();
        acted_ = true;
        (void)QTest::qWaitForWindowExposed(shown);
        act(*shown);
    });
    // An interval of zero fires on each pass of the event loop until a modal window is found.
    timer_->start(0);
}

OnNextModal::~OnNextModal() = default;

QtDriver::QtDriver(QtBackend& backend) : backend_(backend) {
    // The test runs the event loop itself, so zunoMain can return with its windows still up.
    backend_.leaveLoopToCaller(true);
}

QtDriver::~QtDriver() = default;

void QtDriver::startWith(const std::vector<std::string>& arguments) {
    // The reset comes first, and the switches and command line are set before zunoMain, so that
    // start-up already sees them. The first entry is the program's own name: startWith({"a.txt"})
    // runs it as zuno a.txt.
    resetProgram();
    DialogSeam::setAnswersInRealDialogs(true);
    DialogSeam::setUnattended(true);
    std::vector<String> commandLine{"zuno"};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    setCommandLine(commandLine);
    zunoMain();
    QMainWindow* main = window("Form1");
    if (!QTest::qWaitForWindowExposed(main)) {
        throw std::runtime_error("the main window was not shown");
    }
    activate(main);
}

void QtDriver::activate(QMainWindow* shown) {
    // An active window is left alone. The result of the wait is ignored, so a desktop that doesn't
    // grant activation delays the step but doesn't fail it.
    if (QApplication::activeWindow() != shown) {
        shown->activateWindow();
        (void)QTest::qWaitForWindowActive(shown);
    }
}

QMainWindow* QtDriver::window(const std::string& form) const {
    // There are two ways to fail: modelForm throws for an unknown form, and this method for a form
    // the backend has made no window for.
    QMainWindow* found = backend_.window(*modelForm(form));
    if (!found) {
        throw std::invalid_argument("form not realised: " + form);
    }
    return found;
}

QWidget* QtDriver::widget(const std::string& form, const std::string& control) const {
    TComponent* component = modelForm(form)->FindComponent(control);
    // An unknown control, one without a Qt object and one that isn't a widget all end as null here
    // and throw below, so callers needn't check for null.
    auto* found = component ? qobject_cast<QWidget*>(backend_.object(*component)) : nullptr;
    if (!found) {
        throw std::invalid_argument("no widget " + form + "." + control);
    }
    return found;
}

QAction* QtDriver::action(const std::string& item) const {
    // Menu items become actions rather than widgets, so widget() can't find them. Only Form1 is
    // searched.
    TComponent* component = modelForm("Form1")->FindComponent(item);
    auto* found = component ? qobject_cast<QAction*>(backend_.object(*component)) : nullptr;
    if (!found) {
        throw std::invalid_argument("no menu item " + item);
    }
    return found;
}

void QtDriver::click(const std::string& form, const std::string& control) {
    auto* button = qobject_cast<QPushButton*>(widget(form, control));
    if (!button) {
        throw std::invalid_argument("not a button: " + control);
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the item's menu from the menu bar and clicks the item in it.
void QtDriver::chooseMenu(const std::string& item) {
    QAction* chosen = action(item);
    QMainWindow* main = window("Form1");
    activate(main);
    QMenu* menu = nullptr;
    // Looks for the top menu that holds the item directly; an item in a deeper submenu isn't found
    // and throws. Making the top action active opens its menu.
    for (QAction* top : main->menuBar()->actions()) {
        if (top->menu() && top->menu()->actions().contains(chosen)) {
            menu = top->menu();
            main->menuBar()->setActiveAction(top);
        }
    }
    if (!menu || !QTest::qWaitForWindowExposed(menu)) {
        throw std::runtime_error("the menu of " + item + " did not open");
    }
    // An action has no widget to click, so the click goes to the middle of its rectangle within
    // the open menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

void QtDriver::pressShortCut(uint16_t shortCut) {
    QMainWindow* main = window("Form1");
    activate(main);
    // Only the first key combination of the sequence is pressed; 16463, for example, is Ctrl+O.
    const QKeyCombination key = toKeySequence(shortCut)[0];
    QTest::keyClick(main, key.key(), key.keyboardModifiers());
}

// Qt's menu bar takes Alt with the letter; the open menu takes the next.
void QtDriver::chooseMenuByKeys(const std::string& letters) {
    QMainWindow* main = window("Form1");
    activate(main);
    QWidget* edit = widget("Form1", "PasswordEdit");
    // The keys need a focused widget inside the window, from which Alt with the letter reaches the
    // menu bar.
    edit->setFocus();
    // Works for the small letters a to z only: 's' is 18 after 'a', and so is Key_S after Key_A.
    const auto keyOf = [](char letter) { return Qt::Key(Qt::Key_A + (letter - 'a')); };
    QTest::keyClick(edit, keyOf(letters.at(0)), Qt::AltModifier);
    for (const char letter : letters.substr(1)) {
        // A letter sent before the menu is up would go astray, so each one after the first waits
        // for an open popup.
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) {
            throw std::runtime_error("no menu opened for " + letters);
        }
        QTest::keyClick(QApplication::activePopupWidget(), keyOf(letter));
    }
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
}

void QtDriver::closeBox(const std::string& form) {
    window(form)->close();
}

namespace {
QList<QUrl> urlsOf(const std::vector<std::string>& fileNames) {
    QList<QUrl> urls;
    for (const std::string& name : fileNames) {
        // The names are bytes in the local file encoding, so they are decoded as file names before
        // they become the file URLs that a drag carries.
        urls << QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(name)));
    }
    return urls;
}
} // namespace

bool QtDriver::dragEntered(const std::vector<std::string>& fileNames) {
    QMimeData data;
    data.setUrls(urlsOf(fileNames));
    // The event only points to data, which must therefore live until sendEvent has returned.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window("Form1"), &enter);
    return enter.isAccepted();
}

// Over the middle of the window, as a file manager's drag arrives.
void QtDriver::dropFiles(const std::vector<std::string>& fileNames) {
    // A drop follows only an accepted drag, as on a real desktop; when the window refuses, nothing
    // is sent and the method just returns.
    if (!dragEntered(fileNames)) {
        return;
    }
    QMimeData data;
    data.setUrls(urlsOf(fileNames));
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window("Form1"), &drop);
    // Lets work that the drop posted to the event loop run before the test looks at the result.
    QApplication::processEvents();
}

void QtDriver::type(const std::string& edit, const std::string& text) {
    typeIn("Form1", edit, text);
}

void QtDriver::typeIn(const std::string& form, const std::string& edit, const std::string& text) {
    auto* line = qobject_cast<QLineEdit*>(widget(form, edit));
    if (!line) {
        throw std::invalid_argument("not an edit: " + edit);
    }
    // Selects and deletes the old content first, so the text replaces it instead of being added.
    // An empty text just clears the edit.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    typeInto(line, QString::fromStdString(text));
}

// A key event to the focused widget of the active window, as typed.
void QtDriver::pressKey(const std::string& form, const std::string& control, Key key) {
    QWidget* target = widget(form, control);
    // The window is activated before the focus is set, because focus takes effect only in an
    // active window. Any key other than Tab and Enter is sent as Escape.
    activate(window(form));
    target->setFocus(Qt::OtherFocusReason);
    const Qt::Key pressed = key == Key::Tab     ? Qt::Key_Tab
                            : key == Key::Enter ? Qt::Key_Return
                                                : Qt::Key_Escape;
    QTest::keyClick(target, pressed);
}

std::string QtDriver::focusedControl(const std::string& form) {
    // The window remembers its focus widget even while it is inactive. The widget is traced back
    // to a name by comparing it with each component's Qt object; no focus, or a widget of no
    // component, gives an empty string.
    const QWidget* focus = window(form)->focusWidget();
    for (const TComponent* component : modelForm(form)->components()) {
        if (focus && backend_.object(*component) == focus) {
            return component->Name;
        }
    }
    return "";
}

// File names are local 8-bit, as Qt's dialog gives them (UTF-8 here).
void QtDriver::answerFileDialog(const std::string& fileName) {
    DialogSeam::answerNextFileDialog(fileName);
}

void QtDriver::cancelFileDialog() {
    DialogSeam::cancelNextFileDialog();
}

std::string QtDriver::lastDialogInitialName() {
    // The newest run is last in the list. Before any dialog has run, the name and the folder are
    // empty, the filter index is 0 and lastDialogSaves is false.
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? "" : displayUtf8(runs.back().initialFileName);
}

int QtDriver::lastDialogInitialFilterIndex() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? 0 : runs.back().initialFilterIndex;
}

std::string QtDriver::lastDialogInitialFolder() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return runs.empty() ? "" : displayUtf8(runs.back().initialDir);
}

bool QtDriver::lastDialogSaves() {
    const auto& runs = DialogSeam::fileDialogRuns();
    return !runs.empty() && runs.back().save;
}

// Text and caption as the real box showed them.
std::vector<ShownMessage> QtDriver::messages() {
    std::vector<ShownMessage> shown;
    for (const ShownBox& box : DialogSeam::boxes()) {
        // A box without an owner gets an empty owner name. The texts are those noted on screen,
        // not those the program passed in.
        shown.push_back({box.owner ? box.owner->Name : "", box.onScreenText, box.onScreenCaption,
                         box.flags, box.errorBox});
    }
    return shown;
}

bool QtDriver::visible(const std::string& form) {
    return window(form)->isVisible();
}

std::string QtDriver::caption(const std::string& form, const std::string& control) {
    // An empty control name asks for the window's title. Labels are read with the line breaks
    // taken out, while a button's text keeps the & that marks its access key.
    if (control.empty()) {
        return utf8(window(form)->windowTitle());
    }
    QWidget* found = widget(form, control);
    if (auto* label = qobject_cast<QLabel*>(found)) {
        return utf8(withoutBreaks(label->text()));
    }
    if (auto* button = qobject_cast<QPushButton*>(found)) {
        return utf8(button->text());
    }
    throw std::invalid_argument("no caption on " + control);
}

std::string QtDriver::text(const std::string& form, const std::string& control) {
    QWidget* found = widget(form, control);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(found)) {
        QString text = memo->toPlainText();
        // Qt separates the lines with \n alone, while the tests compare with \r\n: "a\nb" is
        // returned as "a\r\nb".
        return utf8(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }
    if (auto* line = qobject_cast<QLineEdit*>(found)) {
        return utf8(line->text());
    }
    throw std::invalid_argument("no text on " + control);
}

bool QtDriver::enabled(const std::string& form, const std::string& control) {
    TComponent* component = modelForm(form)->FindComponent(control);
    // Menu items are asked through their action. An unknown name gives null here, falls through to
    // widget() and throws there.
    if (dynamic_cast<TMenuItem*>(component)) {
        return action(control)->isEnabled();
    }
    return widget(form, control)->isEnabled();
}

bool QtDriver::checked(const std::string& item) {
    return action(item)->isChecked();
}

bool QtDriver::readOnly(const std::string& form, const std::string& edit) {
    auto* line = qobject_cast<QLineEdit*>(widget(form, edit));
    if (!line) {
        throw std::invalid_argument("not an edit: " + edit);
    }
    return line->isReadOnly();
}

namespace {
QListWidget* listWidget(QWidget* found, const std::string& list) {
    auto* shown = qobject_cast<QListWidget*>(found);
    if (!shown) {
        throw std::invalid_argument("not a list box: " + list);
    }
    return shown;
}
} // namespace

std::vector<std::string> QtDriver::items(const std::string& form, const std::string& list) {
    const QListWidget* shown = listWidget(widget(form, list), list);
    std::vector<std::string> all;
    for (int i = 0; i < shown->count(); ++i) {
        all.push_back(utf8(shown->item(i)->text()));
    }
    return all;
}

// The selected row, as the list shows it marked.
int QtDriver::itemIndex(const std::string& form, const std::string& list) {
    const QListWidget* shown = listWidget(widget(form, list), list);
    const QList<QListWidgetItem*> selected = shown->selectedItems();
    // The row comes from what is marked selected, not from the current row, which Qt can keep
    // without any selection. No selection is -1, as in the model.
    return selected.isEmpty() ? -1 : shown->row(selected.constFirst());
}

void QtDriver::selectItem(const std::string& form, const std::string& list, int index) {
    QListWidget* shown = listWidget(widget(form, list), list);
    activate(window(form));
    QListWidgetItem* item = shown->item(index);
    if (!item) {
        throw std::invalid_argument("no item " + std::to_string(index) + " in " + list);
    }
    // The rectangle is relative to the visible part of the list, so a row further down has to be
    // scrolled into view before it can be clicked. The list takes its mouse events on the
    // viewport.
    shown->scrollToItem(item);
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(item).center());
}

int QtDriver::position(const std::string& form, const std::string& control) {
    auto* bar = qobject_cast<QProgressBar*>(widget(form, control));
    if (!bar) {
        throw std::invalid_argument("not a progress bar: " + control);
    }
    return bar->value();
}

void QtDriver::duringNextRun(std::function<void()> act) {
    DialogSeam::actDuringNextRun(std::move(act));
}

namespace {
// Notes the window's next paint.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once set, the flag stays set. The event is only noted: the base class returns false, so
        // it still reaches the widget.
        painted = painted || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void QtDriver::invalidate(const std::string& form) {
    auto watch = std::make_unique<PaintWatch>();
    QWidget* client = window(form)->centralWidget();
    // The watch is in place before update, which only schedules a paint, so that paint can't be
    // missed. Storing a new watch destroys the previous one, and Qt then drops it as a filter.
    client->installEventFilter(watch.get());
    paintWatch_ = std::move(watch);
    client->update();
}

bool QtDriver::awaitsPaint(const std::string& /*form*/) {
    // The driver holds a single watch, so the answer is about the window last invalidated,
    // whichever form is named. With no watch yet it is false.
    const auto* watch = static_cast<const PaintWatch*>(paintWatch_.get());
    return watch && !watch->painted;
}

bool QtDriver::terminated() {
    // Both must hold: the program has asked to end, and its main window is really gone from the
    // screen.
    return Application->Terminated && !window("Form1")->isVisible();
}

std::string QtDriver::applicationTitle() {
    return displayUtf8(Application->Title);
}

} // namespace vcl::qt

std::unique_ptr<UiDriver> makeUiDriver() {
    // Each driver is new but borrows the one shared backend, so it must be destroyed before the
    // environment is torn down.
    return std::make_unique<vcl::qt::QtDriver>(vcl::qt::testBackend());
}
