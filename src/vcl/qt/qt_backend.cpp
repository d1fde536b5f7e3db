// Realised by the Qt backend:
// [x] forms as top-level windows at their designed place; client size or
//     whole-window size (less a classic Windows frame); fixed or sizeable
// [x] border icons as window flags; clBtnFace window colour; the app icon
// [x] buttons, labels (colour, word wrap, auto size), edits with a password
//     character or read-only, list boxes (items, the selection both ways), memo (scroll bars, word
//     wrap), bevels, pictures (AutoSize, Center, Stretch) at their pixel places, later ones on top
// [x] fonts by pixel height (closest sans-serif when the name is missing)
// [x] tab order and the first focus (ActiveControl or the first stop); hints
//     as tooltips; access keys from "&"
// [x] menu items checked, radio items in groups (a dot)
// [x] main menu with separators, submenus and shortcuts (Shift/Ctrl/Alt)
// [x] typed text stored back to the model as UTF-8
// [x] open- and save-file dialogs (filters, last name and filter, the
//     overwrite prompt), message and error
//     boxes with the icon of their flags, modal to their owner; Qt's own
//     texts in Czech
// [x] Enter presses the focused button; Tab leaves the memo
// [x] the busy cursor while a memo loads; a long text shows its first
//     screen while the rest goes in
// [x] progress bars (range and position, no figure, as the system's);
//     Enabled on controls and menu items; Esc clicks the cancel button
// [x] a background run's modal wait: events dispatched, ticks from a timer,
//     woken from the worker; the run's window application-modal
// [x] files dropped onto a form that takes them; a folder refused while
//     dragging
// [x] close boxes through the model; the dialog seam: what each box showed,
//     boxes closed when unattended, answers given inside the file dialog
// [ ] edits' MaxLength beyond Qt's own; bevel shapes other than a box
#include "vcl/qt/qt_backend.h"

#include "vcl/assets.h"
#include "vcl/qt/qt_dialogs.h"
#include "vcl/qt/qt_form_window.h"
#include "vcl/qt/qt_text.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace vcl::qt {

QtBackend::QtBackend() : qtTexts_(std::make_unique<QTranslator>()) {
    // The program is Czech, so Qt's own texts (the file dialog's) are too,
    // whatever the locale; without the translation they stay English.
    if (qtTexts_->load(QStringLiteral("qtbase_cs"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts_.get());
    }
    QIcon icon;
    for (const String& file : programAssets().icon) {
        icon.addFile(toQt(file));
    }
    QApplication::setWindowIcon(icon);
    // Only the model ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtBackend::~QtBackend() = default;

FormWindow* QtBackend::windowOf(const TComponent& component) const {
    for (const TComponent* each = &component; each; each = each->Owner) {
        if (auto* form = dynamic_cast<const TForm*>(each)) {
            const auto found = windows_.find(form);
            return found == windows_.end() ? nullptr : found->second.get();
        }
    }
    return nullptr;
}

QMainWindow* QtBackend::window(const TForm& form) const {
    return windowOf(form);
}

QObject* QtBackend::object(const TComponent& component) const {
    FormWindow* window = windowOf(component);
    return window ? window->object(component) : nullptr;
}

void QtBackend::realise(TForm& form) {
    FormWindow& window = *(windows_[&form] = std::make_unique<FormWindow>(form));
    if (form.Visible) {
        window.present();
    }
}

void QtBackend::release(TComponent& component) {
    if (auto* form = dynamic_cast<TForm*>(&component)) {
        windows_.erase(form);
    } else if (FormWindow* window = windowOf(component)) {
        window->release(component);
    }
}

void QtBackend::changed(TComponent& component, Prop property) {
    if (FormWindow* window = windowOf(component)) {
        window->changed(component, property);
    }
}

QWidget* QtBackend::boxParent(const TForm* owner) const {
    const TForm* form = owner ? owner : Application ? Application->MainForm : nullptr;
    return form ? windowOf(*form) : nullptr;
}

bool QtBackend::executeOpenDialog(TOpenDialog& dialog, const TForm* owner) {
    return runOpenDialog(dialog, boxParent(owner));
}

bool QtBackend::executeSaveDialog(TSaveDialog& dialog, const TForm* owner) {
    return runSaveDialog(dialog, boxParent(owner));
}

void QtBackend::messageBox(const TForm* owner, const String& text, const String& caption,
                           unsigned flags) {
    QWidget* parent = boxParent(owner);
    runMessageBox(parent, text, caption, flags, parent ? Qt::WindowModal : Qt::ApplicationModal);
}

void QtBackend::errorBox(const String& text, const String& caption) {
    runMessageBox(boxParent(nullptr), text, caption, MB_ICONERROR, Qt::ApplicationModal);
}

void QtBackend::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Events are dispatched as a modal dialog's loop does; wake() interrupts
// the dispatcher's own wait from the worker's thread.
void QtBackend::waitModal(const std::function<bool()>& done, const std::function<void()>& tick,
                          int tickMs) {
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &ticks, tick);
    ticks.start(tickMs);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtBackend::wake() {
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance(qApp->thread())) {
        events->wakeUp();
    }
}

// The form above the main window, and the program's other windows
// disabled until it goes.
void QtBackend::setModal(TForm& form, bool modal) {
    FormWindow* shown = windowOf(form);
    if (!shown) {
        return;
    }
    if (!modal) {
        for (const QPointer<QWidget>& window : disabledByModal_) {
            if (window) {
                window->setEnabled(true);
            }
        }
        disabledByModal_.clear();
        return;
    }
    FormWindow* owner =
        Application && Application->MainForm ? windowOf(*Application->MainForm) : nullptr;
    if (owner && owner != shown) {
        shown->winId(); // makes its native window
        shown->windowHandle()->setTransientParent(owner->windowHandle());
    }
    for (const auto& [each, window] : windows_) {
        if (window.get() != shown && window.get() != owner && window->isEnabled()) {
            window->setEnabled(false);
            disabledByModal_.emplace_back(window.get());
        }
    }
}

void QtBackend::run(TApplication& /*application*/) {
    if (!loopLeftToCaller_) {
        QApplication::exec();
    }
}

void QtBackend::terminate() {
    for (auto& [form, window] : windows_) {
        window->hide();
    }
    if (!loopLeftToCaller_) {
        QApplication::quit();
    }
}

} // namespace vcl::qt
