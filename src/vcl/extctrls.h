// Bevels and pictures.
#pragma once

#include "vcl/controls.h"

namespace vcl {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* owner) : TControl(owner) {}

    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
};

// A bitmap picture: the program's asset named ResourceName, which each
// backend finds through the program's assets (assets.h).
struct TPicture {
    String ResourceName;
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
};

class TImage : public TControl {
  public:
    explicit TImage(TComponent* owner) : TControl(owner) {}

    TPicture Picture;
    bool AutoSize = false; // the control takes the picture's size
    bool Center = false;   // else drawn from the top-left corner
    bool Stretch = false;
};

} // namespace vcl
