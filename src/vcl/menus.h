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
    TNotifyEvent OnClick;

    void Add(TMenuItem* item);
    const std::vector<TMenuItem*>& items() const { return items_; }
    TMenuItem* Parent() const { return parent_; }
    bool IsLine() const { return Caption.get() == "-"; }

    // Runs OnClick with this item as Sender; an exception passes through.
    void Click();
    // The item of this subtree with that shortcut, or nullptr.
    TMenuItem* findShortCut(TShortCut shortCut);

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
