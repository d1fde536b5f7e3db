// Buttons, labels, one-line edits, the multi-line memo and the list box.
#pragma once

#include "vcl/controls.h"

#include <string_view>
#include <vector>

namespace vcl {

class TButton : public TControl {
  public:
    explicit TButton(TComponent* owner);

    Property<String> Caption{this, Prop::Caption}; // "&" marks the access key
    bool Cancel = false;                           // Esc on its form clicks it
    TNotifyEvent OnClick;

    // Runs OnClick with this button as Sender; an exception passes through.
    void Click();
};

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* owner) : TControl(owner) {}

    Property<String> Caption{this, Prop::Caption};
    bool WordWrap = false;
    bool AutoSize = true; // the backend sizes the label to its text
};

class TEdit : public TControl {
  public:
    explicit TEdit(TComponent* owner);

    // The typed text; a backend stores the user's typing with Text.store().
    Property<String> Text{this, Prop::Text};
    char PasswordChar = 0; // shown for every character when not 0
    int MaxLength = 0;     // 0: no limit
    // The user may select and copy the text but not change it.
    Property<bool> ReadOnly{this, Prop::ReadOnly, false};
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo;

// The memo's text as lines; the whole text, lines joined by CR LF, is Text.
class TMemoLines {
  public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}

    // Replaces the text with the file's: every CR LF, lone CR and lone LF
    // becomes CR LF and the text ends at the first zero byte. Throws
    // EFOpenError when the file (or a folder of that name) cannot be opened
    // and Exception "Text exceeds memo capacity" for a file larger than
    // kMemoCapacity, before reading it; the text is untouched then. The
    // text always reaches the backend, replacing the user's edits. The busy
    // cursor shows until the backend has taken it.
    void LoadFromFile(const String& fileName);

    String Text() const;
    void setText(const String& text); // replaces the user's edits too
    // Empties the memo, its text's bytes overwritten in the model first:
    // for a text that should not stay in memory.
    void Wipe();

  private:
    TMemo& memo_;
};

class TMemo : public TControl {
  public:
    static constexpr long long kMemoCapacity = 64LL * 1024 * 1024;

    explicit TMemo(TComponent* owner);

    // The memo's whole text. A backend stores the user's edits with
    // Text.store() when the memo loses focus or its form hides, not per key.
    Property<String> Text{this, Prop::Text};
    TMemoLines* const Lines = &lines_;
    TScrollStyle ScrollBars = ssNone;
    bool WordWrap = true;

  private:
    TMemoLines lines_{*this};
};

class TListBox;

// A list box's items. Every change reaches the backend at once; the
// selection follows its item, and is lost with it.
class TListBoxStrings {
  public:
    explicit TListBoxStrings(TListBox& list) : list_(list) {}

    int Add(const String& item); // returns the new item's index
    // Throws EListError for an index the list does not hold.
    void Delete(int index);
    void Clear();
    int Count() const;
    const String& Strings(int index) const; // throws EListError as Delete
    int IndexOf(const String& item) const;  // -1 when absent

  private:
    TListBox& list_;
    std::vector<String> items_;
};

class TListBox : public TControl {
  public:
    explicit TListBox(TComponent* owner);

    TListBoxStrings* const Items = &items_;
    // The selected item, -1 for none; an index the list does not hold
    // selects none. A backend stores the user's choice with store() and
    // then runs Click().
    Property<int> ItemIndex{this, Prop::ItemIndex, -1};
    TNotifyEvent OnClick; // the user selected an item

    void Click();
    void changed(Prop property) override;

  private:
    TListBoxStrings items_{*this};
};

// Line ends of any kind to CR LF, cut at the first zero byte.
String memoTextFromBytes(std::string_view bytes);

} // namespace vcl
