// Controls: a place and size within the form's client area, visibility,
// tab order, hint, font and colour. A control's owner is its form.
#pragma once

#include "vcl/classes.h"

#include <cstdint>

namespace vcl {

using TColor = int32_t;
// System colours carry 0x80000000 with the system colour index.
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clRed = 0x000000FF;

inline constexpr uint8_t defaultCharset = 1;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Height < 0 is the character height in pixels (without internal leading),
// as the designer stores it: -11 is 8 pt at 96 dpi.
struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    uint8_t Charset = defaultCharset;
    uint8_t Style = 0; // TFontStyle bits

    bool operator==(const TFont&) const = default;
};

class TForm;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* owner) : TComponent(owner) {}

    Property<int> Left{this, Prop::Bounds};
    Property<int> Top{this, Prop::Bounds};
    Property<int> Width{this, Prop::Bounds};
    Property<int> Height{this, Prop::Bounds};
    Property<bool> Visible{this, Prop::Visible, true};
    // A disabled control takes no input and shows greyed.
    Property<bool> Enabled{this, Prop::Enabled, true};
    Property<int> TabOrder{this, Prop::TabOrder, -1}; // -1: not a tab stop
    Property<String> Hint{this, Prop::Hint};
    bool ShowHint = false;
    // Designed state, read when the backend realises the window.
    bool ParentFont = true; // use the form's font, not Font
    TFont Font;
    TColor Color = clBtnFace;

    void SetBounds(int left, int top, int width, int height);

    // The form that owns this control; nullptr for a form itself.
    TForm* ParentForm() const;
    // Font or, with ParentFont, the form's font.
    const TFont& effectiveFont() const;
};

} // namespace vcl
