// A form's main menu as its window's menu bar: one QAction per item, with
// the item's shortcut, enabled state and check mark (radio items in an
// exclusive group); choosing one clicks the item through the model.
#pragma once

#include "vcl/menus.h"

#include <QPointer>

#include <map>
#include <unordered_map>
#include <utility>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace vcl::qt {

class MenuBar {
  public:
    MenuBar(TMainMenu& menu, QMainWindow& window);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // The item's action; nullptr if the item is not in this menu.
    QAction* action(const TComponent& item) const;
    void changed(const TComponent& item, Prop property);
    void forget(const TComponent& item);

  private:
    struct Entry {
        TMenuItem* item;
        QPointer<QAction> action;
    };
    void add(TMenuItem& item, QAction* action);
    void addItems(QMenu& menu, TMenuItem& parent);
    void checkable(TMenuItem& item, QAction& action);
    // The check marks of the item's radio group, or its own, as the model
    // has them.
    void showChecked(const TMenuItem& item);

    std::unordered_map<const TComponent*, Entry> entries_;
    std::map<std::pair<const TMenuItem*, int>, QActionGroup*> groups_; // owned by the menus
};

} // namespace vcl::qt
