// Builds the widgets of a form's controls from the model's designed state,
// and places them.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QMainWindow;
class QObject;
class QWidget;

namespace vcl::qt {

// The widget for a control, child of client; nullptr for a kind with none.
QWidget* buildControl(TControl& control, QWidget* client);
// Puts a control at its place: labels and pictures with AutoSize take the
// size of their text or bitmap.
void placeControl(const TControl& control, QWidget& widget);
// A label's caption as its widget shows it: a wrapping one may break a path.
QString labelText(const TLabel& label);

// The program's asset for the picture's resource name (an empty pixmap
// when the program registered none).
QPixmap loadPicture(const TPicture& picture);

// The form's client area as designed; a size given for the whole window
// loses the frame of a classic Windows window of that border.
QSize clientSize(const TForm& form);

} // namespace vcl::qt
