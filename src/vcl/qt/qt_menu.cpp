#include "vcl/qt/qt_menu.h"

#include "vcl/forms.h"
#include "vcl/qt/qt_text.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace vcl::qt {

MenuBar::MenuBar(TMainMenu& menu, QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    for (TMenuItem* item : menu.Items->items()) {
        QMenu* top = bar->addMenu(toQt(item->Caption));
        top->setObjectName(toQt(item->Name));
        top->menuAction()->setObjectName(toQt(item->Name));
        add(*item, top->menuAction());
        addItems(*top, *item);
    }
}

void MenuBar::add(TMenuItem& item, QAction* action) {
    entries_[&item] = {&item, action};
}

void MenuBar::addItems(QMenu& menu, TMenuItem& parent) {
    for (TMenuItem* item : parent.items()) {
        if (item->IsLine()) {
            add(*item, menu.addSeparator());
        } else if (!item->items().empty()) {
            QMenu* submenu = menu.addMenu(toQt(item->Caption));
            add(*item, submenu->menuAction());
            addItems(*submenu, *item);
        } else {
            QAction* action = menu.addAction(toQt(item->Caption));
            action->setObjectName(toQt(item->Name));
            action->setShortcut(toKeySequence(item->ShortCut));
            QObject::connect(action, &QAction::triggered, action, [item] {
                if (Application) {
                    Application->deliver([item] { item->Click(); });
                }
            });
            add(*item, action);
        }
    }
}

QAction* MenuBar::action(const TComponent& item) const {
    const auto found = entries_.find(&item);
    return found == entries_.end() ? nullptr : found->second.action.data();
}

void MenuBar::changed(const TComponent& item, Prop property) {
    const auto found = entries_.find(&item);
    if (found == entries_.end() || !found->second.action) {
        return;
    }
    if (property == Prop::Caption) {
        found->second.action->setText(toQt(found->second.item->Caption));
    } else if (property == Prop::Enabled) {
        found->second.action->setEnabled(found->second.item->Enabled);
    }
}

void MenuBar::forget(const TComponent& item) {
    entries_.erase(&item);
}

} // namespace vcl::qt
