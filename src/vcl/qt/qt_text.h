// Conversions between the model's values and Qt's: byte texts, fonts,
// shortcuts and the open dialog's filter.
#pragma once

#include "vcl/controls.h"
#include "vcl/menus.h"

#include <QFont>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <string_view>

namespace vcl::qt {

// A model text as shown: UTF-8 when valid, otherwise Windows-1250.
QString toQt(const String& bytes);
// Text typed into a widget, back to the model (UTF-8 bytes).
String fromQt(const QString& text);

// The memo keeps CR LF line ends; the widget wants LF. The text is shown
// as toQt() shows it: UTF-8 if all of it is, else Windows-1250. A piece of
// it that ends after a line end converts alike once the whole is checked.
QString memoToQt(const String& bytes);
bool memoIsUtf8(std::string_view bytes);
QString memoToQt(std::string_view bytes, bool utf8);
String memoFromQt(const QString& text);

// A path may wrap after its separators, where a label could not break it.
QString breakablePath(const QString& text);
QString withoutBreaks(const QString& text);

// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt over a Windows key code.
QKeySequence toKeySequence(TShortCut shortCut);

// The family that the model's font name stands for on this system.
QString fontFamily(const String& name);
QFont toQFont(const TFont& font);

// "Shown as|pattern|..." as Qt's name filters: "Shown as (patterns)".
// With the dialog's HideNameFilterDetails, Qt shows only "Shown as".
QStringList nameFilters(const String& filter);

} // namespace vcl::qt
