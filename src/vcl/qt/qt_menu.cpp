/*
 * Builds a window's menu bar from the model's menu tree and keeps the two in step. The constructor
 * makes a menu for each top-level item and addItems() walks down from there, recording items with
 * their QActions in entries_, keyed by the item's address. A user's choice travels the other way:
 * the triggered signal has the item's Click() delivered, then showChecked() puts the model's check
 * marks back over Qt's. The model's own changes arrive through changed(), until forget() drops the
 * item.
 */
#include "vcl/qt/qt_menu.h"

#include "vcl/forms.h"
#include "vcl/qt/qt_text.h"

#include <QAction>
#include <QActionGroup>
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
            // A submenu is recorded by its menuAction(), the entry seen in the parent menu, so a
            // new caption or enabled state shows there.
            QMenu* submenu = menu.addMenu(toQt(item->Caption));
            add(*item, submenu->menuAction());
            addItems(*submenu, *item);
        } else {
            QAction* action = menu.addAction(toQt(item->Caption));
            action->setObjectName(toQt(item->Name));
            action->setShortcut(toKeySequence(item->ShortCut));
            action->setEnabled(item->Enabled);
            checkable(*item, *action);
            // As context object, action ends the connection when it is destroyed. Without an
            // Application no click is delivered, but the marks are still reset.
            QObject::connect(action, &QAction::triggered, action, [this, item] {
                if (Application) {
                    Application->deliver([item] { item->Click(); });
                }
                // Qt ticks a checkable action itself; the model decides.
                showChecked(*item);
            });
            add(*item, action);
        }
    }
}

// A radio item in its group's exclusive QActionGroup, which draws the dot.
void MenuBar::checkable(TMenuItem& item, QAction& action) {
    if (!item.RadioItem && !item.Checked) {
        return;
    }
    action.setCheckable(true);
    action.setChecked(item.Checked);
    if (item.RadioItem) {
        // Parent and GroupIndex together make the key, so index 1 in two submenus gives two
        // separate groups. The reference lets the first radio item fill the map's slot.
        QActionGroup*& group = groups_[{item.Parent(), item.GroupIndex}];
        if (!group) {
            group = new QActionGroup(action.parent());
            // The optional policy lets a group stand with no item ticked, as the model may have
            // it.
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        group->addAction(&action);
    }
}

void MenuBar::showChecked(const TMenuItem& item) {
    std::vector<TMenuItem*> shown = item.radioGroup();
    if (shown.empty()) {
        shown.push_back(const_cast<TMenuItem*>(&item));
    }
    for (const TMenuItem* each : shown) {
        if (QAction* made = action(*each)) {
            made->setChecked(each->Checked);
        }
    }
}

QAction* MenuBar::action(const TComponent& item) const {
    const auto found = entries_.find(&item);
    return found == entries_.end() ? nullptr : found->second.action.data();
}

void MenuBar::changed(const TComponent& item, Prop property) {
    const auto found = entries_.find(&item);
    // The QPointer is null once Qt has destroyed the action, even while the entry remains.
    if (found == entries_.end() || !found->second.action) {
        return;
    }
    if (property == Prop::Caption) {
        found->second.action->setText(toQt(found->second.item->Caption));
    } else if (property == Prop::Enabled) {
        found->second.action->setEnabled(found->second.item->Enabled);
    } else if (property == Prop::Checked) {
        found->second.action->setChecked(found->second.item->Checked);
    }
}

void MenuBar::forget(const TComponent& item) {
    entries_.erase(&item);
}

} // namespace vcl::qt
