#include "vcl/qt/qt_menu.h"

#include "vcl/menus.h"
#include "vcl/qt/qt_text.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace vcl::qt {

namespace {
void deliver(const std::function<void()>& event) {
    if (Application) {
        Application->deliver(event);
    }
}

void addItems(QMenu& menu, TMenuItem& parent, const RegisterObject& registerObject) {
    for (TMenuItem* item : parent.items()) {
        if (item->IsLine()) {
            registerObject(*item, menu.addSeparator());
        } else if (!item->items().empty()) {
            QMenu* submenu = menu.addMenu(toQt(item->Caption));
            registerObject(*item, submenu->menuAction());
            addItems(*submenu, *item, registerObject);
        } else {
            QAction* action = menu.addAction(toQt(item->Caption));
            action->setObjectName(toQt(item->Name));
            action->setShortcut(toKeySequence(item->ShortCut));
            QObject::connect(action, &QAction::triggered, action,
                             [item] { deliver([item] { item->Click(); }); });
            registerObject(*item, action);
        }
    }
}
} // namespace

void buildMenuBar(TMainMenu& mainMenu, QMainWindow& window, const RegisterObject& registerObject) {
    QMenuBar* bar = window.menuBar();
    for (TMenuItem* item : mainMenu.Items->items()) {
        QMenu* menu = bar->addMenu(toQt(item->Caption));
        menu->setObjectName(toQt(item->Name));
        menu->menuAction()->setObjectName(toQt(item->Name));
        registerObject(*item, menu->menuAction());
        addItems(*menu, *item, registerObject);
    }
}

} // namespace vcl::qt
