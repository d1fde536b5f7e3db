// The windows' code names its texts texts::...; they live in the texts
// layer with zuno-cli's.
#pragma once

#include "czech/window_texts.h"

namespace ui {
namespace texts = czech::window;
}
