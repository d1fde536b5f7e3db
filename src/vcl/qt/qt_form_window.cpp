/*
 * Builds the Qt window for one model form and passes events both ways between them. The
 * constructor sets the frame, menu and controls, and files each control's record in controls_
 * under its model component's address. Model changes enter through changed(), which uses that map
 * to pick the form, a control or the menu. Esc and close requests go back through
 * Application->deliver and drops straight to the form, so the window does not hide itself on a
 * close: it waits for the model's Visible to change.
 */
#include "vcl/qt/qt_form_window.h"

#include "vcl/qt/qt_text.h"
#include "vcl/stdctrls.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace vcl::qt {

namespace {
// CustomizeWindowHint switches off Qt's default title bar buttons, so each wanted one has to be
// added here. A bsDialog form with all three border icons thus gets a title, system menu and close
// button, but neither minimize nor maximize, and a fixed size.
Qt::WindowFlags flagsOf(const TForm& form) {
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
// The local files of a drag, as the model's names; none when any of them
// is not a local file.
std::vector<String> droppedNames(const QMimeData* data) {
    std::vector<String> names;
    if (!data || !data->hasUrls()) {
        return names;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        names.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return names;
}
} // namespace

// The order matters: place() may measure the menu bar, applyTabOrder() looks the widgets up in
// controls_, and takeDrops() reaches just the children that exist by then. A control for which
// makeControl() gives nothing has no entry, and the lookups treat it as absent.
FormWindow::FormWindow(TForm& form) : form_(form), client_(new QWidget(this)) {
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    setObjectName(toQt(form.Name));
    setWindowFlags(flagsOf(form));
    setWindowTitle(toQt(form.Caption));
    setFont(toQFont(form.Font));
    QPalette shown = palette();
    shown.setColor(QPalette::Window, shown.color(QPalette::Button)); // clBtnFace
    setPalette(shown);
    if (form.Menu) {
        menu_ = std::make_unique<MenuBar>(*form.Menu, *this);
    }
    place();
    for (TControl* control : form.controls()) {
        if (std::unique_ptr<ControlWidget> made = makeControl(*control, client_)) {
            controls_[control] = std::move(made);
        }
    }
    applyTabOrder();
    takeDrops();
}

// The window takes the drop wherever it falls: an edit would otherwise
// type the file's address into itself.
void FormWindow::takeDrops() {
    // Looked at once, during construction, so the handler must be set before the window is built.
    // Without one the children keep their own drop behaviour.
    if (!form_.OnDropFiles) {
        return;
    }
    setAcceptDrops(true);
    // findChildren is recursive, so widgets nested inside a control are covered too; Qt then
    // offers the drag to the nearest parent that accepts drops, this window.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAcceptDrops(false);
    }
}

// The cursor shows whether a drop would be taken: not for a folder.
void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (form_.acceptsDrop(droppedNames(event->mimeData()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FormWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (form_.acceptsDrop(droppedNames(event->mimeData()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FormWindow::dropEvent(QDropEvent* event) {
    // Nothing is kept from the drag events, so the names are read and checked afresh before the
    // form gets them.
    const std::vector<String> names = droppedNames(event->mimeData());
    if (!form_.acceptsDrop(names)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    form_.dropFiles(names);
}

// The controls' records go before Qt deletes their widgets.
FormWindow::~FormWindow() = default;

QObject* FormWindow::object(const TComponent& component) {
    if (&component == &form_) {
        return this;
    }
    if (const auto found = controls_.find(&component); found != controls_.end()) {
        return found->second->widget();
    }
    return menu_ ? menu_->action(component) : nullptr;
}

void FormWindow::changed(TComponent& component, Prop property) {
    if (&component == &form_) {
        formChanged(property);
    } else if (const auto found = controls_.find(&component); found != controls_.end()) {
        found->second->changed(property);
        if (property == Prop::TabOrder) {
            applyTabOrder();
        }
    } else if (menu_) {
        menu_->changed(component, property);
    }
}

// Entries are keyed by address, so they must go before the component's memory can be reused. A
// component without an entry is harmless here: erase() then does nothing.
void FormWindow::release(const TComponent& component) {
    controls_.erase(&component);
    if (menu_) {
        menu_->forget(component);
    }
}

void FormWindow::formChanged(Prop property) {
    if (property == Prop::Caption) {
        setWindowTitle(toQt(form_.Caption));
    } else if (property == Prop::Visible) {
        form_.Visible ? present() : hide();
    } else if (property == Prop::Bounds) {
        place();
    }
}

void FormWindow::place() {
    const QSize client = clientSize(form_);
    move(form_.Left, form_.Top);
    // A sizeable window is resized as a whole, menu bar included: a 400 by 300 client under a 22
    // pixel menu needs 400 by 322. Otherwise the client is fixed and the layout's constraint sizes
    // the window around it, menu included. form_.Menu is tested first because menuBar() would
    // create a bar where none exists.
    if (form_.BorderStyle == bsSizeable) {
        client_->setMinimumSize(0, 0);
        const int menu = form_.Menu ? menuBar()->sizeHint().height() : 0;
        resize(client.width(), client.height() + menu);
    } else {
        client_->setFixedSize(client);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

// With no ActiveControl the lookup finds nothing, and the focus stays where applyTabOrder() put
// it.
void FormWindow::present() {
    // Set after the tab order had given the focus to the first stop.
    if (const auto found = controls_.find(form_.ActiveControl); found != controls_.end()) {
        if (QWidget* widget = found->second->widget()) {
            widget->setFocus();
        }
    }
    show();
    raise();
    activateWindow();
}

// Tab stops in their TabOrder; the first takes the focus when the window
// is first activated.
void FormWindow::applyTabOrder() {
    // Controls without a widget or with a negative TabOrder are left out. The stable sort keeps
    // equal numbers in the form's own order: A, B, C, D with 2, 0, -1, 0 give B, D, A.
    std::vector<std::pair<int, QWidget*>> stops;
    for (const TControl* control : form_.controls()) {
        const auto found = controls_.find(control);
        QWidget* widget = found == controls_.end() ? nullptr : found->second->widget();
        if (widget && control->TabOrder >= 0) {
            stops.emplace_back(control->TabOrder, widget);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each call places the second widget right after the first, so the pairs have to be linked
    // from the front of the list to its end.
    for (size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
    if (!stops.empty()) {
        stops.front().second->setFocus();
    }
}

// Qt brings a key here when the focused widget has not consumed it. The first visible, enabled
// Cancel button in the form's order gets the click and the key goes no further; Esc with a
// modifier, or without such a button, takes Qt's normal path.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (TControl* control : form_.controls()) {
            auto* button = dynamic_cast<TButton*>(control);
            if (button && button->Cancel && button->Visible && button->Enabled) {
                Application->deliver([button] { button->Click(); });
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

// The model decides: the main form terminates the program, others hide.
void FormWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window on its own. Without an Application the
    // request has no effect at all.
    event->ignore();
    TForm* form = &form_;
    if (Application) {
        Application->deliver([form] { form->Close(); });
    }
}

} // namespace vcl::qt
