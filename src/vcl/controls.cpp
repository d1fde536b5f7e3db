/*
 * Places controls, picks the font they draw with and keeps the menu tree. Add and Insert link an
 * item and its parent in both directions; the shortcut search walks down those links, while a
 * radio group is found by going up to the parent and across its children. A newly checked item
 * clears the rest of its group from within changed.
 */
#include "vcl/controls.h"

#include "vcl/forms.h"
#include "vcl/menus.h"

#include <algorithm>
#include <cstddef>

namespace vcl {

void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

TForm* TControl::ParentForm() const {
    return dynamic_cast<TForm*>(Owner);
}

const TFont& TControl::effectiveFont() const {
    const TForm* form = ParentForm();
    return ParentFont && form ? form->Font : Font;
}

void TMenuItem::Add(TMenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    item->parent_ = this;
    // The clamp comes before the cast, as a negative int would turn into a huge size_t. With three
    // items, index -2 inserts at 0 and index 9 at 3, the end.
    const auto at = std::min(static_cast<size_t>(std::max(index, 0)), items_.size());
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), item);
}

void TMenuItem::Click() {
    OnClick(this);
}

TMenuItem* TMenuItem::findShortCut(TShortCut shortCut) {
    // 0 stands for no shortcut, so a search for 0 must not match the items that have none. An item
    // is tested before its children, and the first match wins.
    if (shortCut != 0 && ShortCut == shortCut) {
        return this;
    }
    for (TMenuItem* item : items_) {
        if (TMenuItem* found = item->findShortCut(shortCut)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<TMenuItem*> TMenuItem::radioGroup() const {
    std::vector<TMenuItem*> group;
    if (!RadioItem || !parent_) {
        return group;
    }
    for (TMenuItem* item : parent_->items_) {
        if (item->RadioItem && item->GroupIndex == GroupIndex) {
            group.push_back(item);
        }
    }
    return group;
}

void TMenuItem::changed(Prop property) {
    // Only checking acts on the group. Clearing another item's mark does not pass this test, so
    // the change goes no further round the group.
    if (property == Prop::Checked && Checked) {
        for (TMenuItem* other : radioGroup()) {
            if (other != this) {
                other->Checked = false;
            }
        }
    }
    TComponent::changed(property);
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), Items(new TMenuItem(this)) {}

} // namespace vcl
