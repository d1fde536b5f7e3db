#include "vcl/controls.h"

#include "vcl/forms.h"
#include "vcl/menus.h"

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

void TMenuItem::Click() {
    OnClick(this);
}

TMenuItem* TMenuItem::findShortCut(TShortCut shortCut) {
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

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), Items(new TMenuItem(this)) {}

} // namespace vcl
