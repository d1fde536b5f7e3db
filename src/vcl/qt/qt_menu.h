// A form's main menu as its window's menu bar: one QAction per item, with
// the item's shortcut; choosing one clicks the item through the model.
#pragma once

#include "vcl/menus.h"

#include <QPointer>

#include <unordered_map>

class QAction;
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

    std::unordered_map<const TComponent*, Entry> entries_;
};

} // namespace vcl::qt
