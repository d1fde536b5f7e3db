// Builds a form's menu bar from the model's main menu: one QAction per
// item, each registered as the item's object.
#pragma once

#include "vcl/forms.h"

#include <functional>

class QMainWindow;
class QObject;

namespace vcl::qt {

using RegisterObject = std::function<void(const TComponent&, QObject*)>;

void buildMenuBar(TMainMenu& menu, QMainWindow& window, const RegisterObject& registerObject);

} // namespace vcl::qt
