// The memo's widget: a plain-text edit that gives the model the user's
// edits when it loses the focus or hides, lets Tab move the focus on, and
// takes a long text in pieces, painting its first screen early.
#pragma once

#include "vcl/stdctrls.h"

#include <QPlainTextEdit>

namespace vcl::qt {

// Bytes of text per piece: a few ms of the document's work.
inline constexpr size_t kMemoPiece = size_t(1) << 20;
// Bytes of lines per block of the document (a longer line is one block).
inline constexpr size_t kMemoBlock = 4096;

// The memo's widget, child of client, with the model's text shown.
QPlainTextEdit* buildMemo(TMemo& memo, QWidget* client);

// Shows the model's text (CR LF lines) in a memo; the user has no edits to
// store then, and nothing to undo. A text longer than a piece goes in at
// line ends, piece by piece; between two pieces the window paints (what
// the user types waits). The document ends as the whole text in one piece
// leaves it: the text of setPlainText, its lines in blocks of some block
// bytes.
void setMemoText(QPlainTextEdit& widget, const String& text, size_t piece = kMemoPiece,
                 size_t block = kMemoBlock);

} // namespace vcl::qt
