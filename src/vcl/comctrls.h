// The progress bar.
#pragma once

#include "vcl/controls.h"

namespace vcl {

// Shows Position between Min and Max as a filled part of its length.
class TProgressBar : public TControl {
  public:
    explicit TProgressBar(TComponent* owner) : TControl(owner) {}

    int Min = 0;
    int Max = 100;
    Property<int> Position{this, Prop::Position};
};

} // namespace vcl
