// The main menu: a tree of items with captions, shortcuts and click events.
#pragma once

#include "vcl/classes.h"

#include <cstdint>

namespace vcl {

// A key code with modifier flags: Ctrl+O is scCtrl | 'O' = 16463.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut keyF4 = 0x73;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* owner) : TComponent(owner) {}

    Property<String> Caption{this, Prop::Caption}; // "-" is a separator line
    TShortCut ShortCut = 0;
    // A disabled item shows greyed, and neither it nor its shortcut clicks.
    Property<bool> Enabled{this, Prop::Enabled, true};
    // Shown with a check mark, or a dot for a radio item. Checking a radio
    // item unchecks the other radio items of its GroupIndex under its
    // parent. A click changes nothing by itself: the handler sets it.
    Property<bool> Checked{this, Prop::Checked, false};
    bool RadioItem = false;
    int GroupIndex = 0;
    TNotifyEvent OnClick;

    void Add(TMenuItem* item);
    // At index among the items, 0 the first.
    void Insert(int index, TMenuItem* item);
    const std::vector<TMenuItem*>& items() const { return items_; }
    TMenuItem* Parent() const { return parent_; }
    bool IsLine() const { return Caption.get() == "-"; }

    // Runs OnClick with this item as Sender; an exception passes through.
    void Click();
    // The item of this subtree with that shortcut, or nullptr.
    TMenuItem* findShortCut(TShortCut shortCut);
    // The radio items of its group, itself among them; none for another item.
    std::vector<TMenuItem*> radioGroup() const;

    void changed(Prop property) override;

  private:
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
};

class TMainMenu : public TComponent {
  public:
    explicit TMainMenu(TComponent* owner);

    TMenuItem* const Items; // the invisible root; its children form the bar
};

} // namespace vcl
