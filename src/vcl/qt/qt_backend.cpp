// Realised by the Qt backend:
// [x] forms as top-level windows at their designed place; client size or
//     whole-window size (less a classic Windows frame); fixed or sizeable
// [x] border icons as window flags; clBtnFace window colour; the app icon
// [x] buttons, labels (colour, word wrap, auto size), edits with a password
//     character, memo (scroll bars, word wrap), bevels, pictures (AutoSize,
//     Center, Stretch) at their pixel places, later ones on top
// [x] fonts by pixel height (closest sans-serif when the name is missing)
// [x] tab order and the first focus; hints as tooltips; access keys from "&"
// [x] main menu with separators, submenus and shortcuts (Shift/Ctrl/Alt)
// [x] typed text stored back to the model as UTF-8
// [x] open-file dialog (filters, last name and filter), message and error
//     boxes with the icon of their flags, modal to their owner; Qt's own
//     texts in Czech
// [x] Enter presses the focused button; Tab leaves the memo
// [x] the busy cursor while a memo loads; a long text shows its first
//     screen while the rest goes in
// [x] close boxes through the model; the dialog seam: what each box showed,
//     boxes closed when unattended, answers given inside the file dialog
// [ ] edits' MaxLength beyond Qt's own; bevel shapes other than a box
#include "vcl/qt/qt_backend.h"

#include "vcl/assets.h"
#include "vcl/controls.h"
#include "vcl/qt/qt_controls.h"
#include "vcl/qt/qt_form_window.h"
#include "vcl/qt/qt_memo.h"
#include "vcl/qt/qt_menu.h"
#include "vcl/qt/qt_text.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>

#include <algorithm>

namespace vcl::qt {

namespace {
Qt::WindowFlags windowFlags(const TForm& form) {
    const bool dialog = form.BorderStyle == bsDialog;
    Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (form.BorderStyle != bsNone) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (form.BorderIcons & biSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    // A dialog frame shows neither box.
    if (!dialog && (form.BorderIcons & biMinimize)) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (form.BorderStyle == bsSizeable && (form.BorderIcons & biMaximize)) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    if (form.BorderStyle != bsSizeable) {
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    return flags;
}
} // namespace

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

QtBackend::~QtBackend() {
    for (auto& [form, window] : windows_) {
        delete window;
    }
}

QMainWindow* QtBackend::window(const TForm& form) const {
    const auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second;
}

QObject* QtBackend::object(const TComponent& component) const {
    const auto found = objects_.find(&component);
    return found == objects_.end() ? nullptr : found->second.data();
}

void QtBackend::realise(TForm& form) {
    auto* window = new FormWindow(form);
    windows_[&form] = window;
    objects_[&form] = window;
    window->setObjectName(toQt(form.Name));
    window->setWindowFlags(windowFlags(form));
    window->setWindowTitle(toQt(form.Caption));
    window->setFont(toQFont(form.Font));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button)); // clBtnFace
    window->setPalette(palette);
    if (form.Menu) {
        buildMenuBar(*form.Menu, *window,
                     [this](const TComponent& item, QObject* action) { objects_[&item] = action; });
    }
    placeWindow(form);
    for (TControl* control : form.controls()) {
        if (QWidget* widget = buildControl(*control, window->client())) {
            objects_[control] = widget;
        }
    }
    applyTabOrder(form);
    if (form.Visible) {
        showWindow(form);
    }
}

void QtBackend::release(TComponent& component) {
    const auto* form = dynamic_cast<const TForm*>(&component);
    for (const TComponent* owned : component.components()) {
        objects_.erase(owned);
    }
    objects_.erase(&component);
    if (form) {
        if (const auto found = windows_.find(form); found != windows_.end()) {
            delete found->second;
            windows_.erase(found);
        }
    }
}

void QtBackend::placeWindow(const TForm& form) {
    auto* window = windows_.at(&form);
    const QSize client = clientSize(form);
    window->move(form.Left, form.Top);
    if (form.BorderStyle == bsSizeable) {
        window->client()->setMinimumSize(0, 0);
        const int menu = form.Menu ? window->menuBar()->sizeHint().height() : 0;
        window->resize(client.width(), client.height() + menu);
    } else {
        window->client()->setFixedSize(client);
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void QtBackend::showWindow(const TForm& form) {
    QMainWindow* shown = windows_.at(&form);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

// Tab stops in their TabOrder; the first takes the focus when the window
// is first activated.
void QtBackend::applyTabOrder(const TForm& form) {
    std::vector<std::pair<int, QWidget*>> stops;
    for (const TControl* control : form.controls()) {
        auto* widget = qobject_cast<QWidget*>(object(*control));
        if (widget && control->TabOrder >= 0) {
            stops.emplace_back(control->TabOrder, widget);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
    if (!stops.empty()) {
        stops.front().second->setFocus();
    }
}

void QtBackend::changed(TComponent& component, Prop property) {
    QObject* realised = object(component);
    if (!realised) {
        return;
    }
    if (auto* form = dynamic_cast<TForm*>(&component)) {
        QMainWindow* shown = windows_.at(form);
        if (property == Prop::Caption) {
            shown->setWindowTitle(toQt(form->Caption));
        } else if (property == Prop::Visible) {
            form->Visible ? showWindow(*form) : shown->hide();
        } else if (property == Prop::Bounds) {
            placeWindow(*form);
        }
        return;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        if (auto* action = qobject_cast<QAction*>(realised); action && property == Prop::Caption) {
            action->setText(toQt(item->Caption));
        }
        return;
    }
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        updateControl(*control, property);
    }
}

void QtBackend::updateControl(TControl& control, Prop property) {
    auto* widget = qobject_cast<QWidget*>(object(control));
    if (!widget) {
        return;
    }
    switch (property) {
    case Prop::Bounds:
        placeControl(control, *widget);
        break;
    case Prop::Visible:
        widget->setVisible(control.Visible);
        break;
    case Prop::Hint:
        widget->setToolTip(control.ShowHint ? toQt(control.Hint) : QString());
        break;
    case Prop::TabOrder:
        if (const TForm* form = control.ParentForm()) {
            applyTabOrder(*form);
        }
        break;
    case Prop::Caption:
        if (auto* button = dynamic_cast<TButton*>(&control)) {
            static_cast<QPushButton*>(widget)->setText(toQt(button->Caption));
        } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
            static_cast<QLabel*>(widget)->setText(labelText(*label));
            placeControl(control, *widget);
        }
        break;
    case Prop::Text:
        if (auto* edit = dynamic_cast<TEdit*>(&control)) {
            auto* line = static_cast<QLineEdit*>(widget);
            if (fromQt(line->text()) != edit->Text.get()) {
                line->setText(toQt(edit->Text));
            }
        } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
            setMemoText(*static_cast<QPlainTextEdit*>(widget), memo->Text);
        }
        break;
    }
}

void QtBackend::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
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
