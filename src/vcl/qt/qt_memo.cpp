#include "vcl/qt/qt_memo.h"

#include "vcl/qt/qt_text.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace vcl::qt {

namespace {

// Gives the model the user's edits when the memo loses focus or hides, not
// per key: the text may be tens of megabytes. The document's modified flag
// says whether there is anything to give; setting the text clears it.
class MemoEdit : public QPlainTextEdit {
  public:
    MemoEdit(TMemo& memo, QWidget* client) : QPlainTextEdit(client), memo_(memo) {}

  protected:
    void focusOutEvent(QFocusEvent* event) override {
        storeEdits();
        QPlainTextEdit::focusOutEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        storeEdits();
        QPlainTextEdit::hideEvent(event);
    }

  private:
    void storeEdits() {
        if (document()->isModified()) {
            memo_.Text.store(memoFromQt(toPlainText()));
            document()->setModified(false);
        }
    }
    TMemo& memo_;
};

// Where the piece that starts at from ends: after its last line end, or
// after the first one beyond it when a line is longer than a piece.
size_t pieceEnd(std::string_view text, size_t from, size_t piece) {
    if (text.size() - from <= piece) {
        return text.size();
    }
    size_t lineEnd = text.rfind('\n', from + piece - 1);
    if (lineEnd == std::string_view::npos || lineEnd < from) {
        lineEnd = text.find('\n', from + piece);
    }
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

// Each piece after the first goes in at the end, as one edit; the cursor
// and the view stay at the start, where the first piece put them.
void appendPieces(QPlainTextEdit& widget, std::string_view text, bool utf8, size_t end,
                  size_t piece) {
    QTextDocument* document = widget.document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor tail(document);
    while (end < text.size()) {
        // Unmodified as far as a focus change during the paint can tell.
        document->setModified(false);
        const int revision = document->revision();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (document->revision() != revision) {
            break; // an event set another text (and text may be gone): it stands
        }
        const size_t from = end;
        end = pieceEnd(text, from, piece);
        tail.movePosition(QTextCursor::End);
        tail.insertText(memoToQt(text.substr(from, end - from), utf8));
    }
    document->setUndoRedoEnabled(undo);
}

} // namespace

QPlainTextEdit* buildMemo(TMemo& memo, QWidget* client) {
    auto* widget = new MemoEdit(memo, client);
    setMemoText(*widget, memo.Text);
    const bool vertical = memo.ScrollBars == ssVertical || memo.ScrollBars == ssBoth;
    const bool horizontal = memo.ScrollBars == ssHorizontal || memo.ScrollBars == ssBoth;
    widget->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    widget->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    widget->setLineWrapMode(memo.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    widget->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // As the framework's memo: Tab goes to the next control, not into the text.
    widget->setTabChangesFocus(true);
    return widget;
}

void setMemoText(QPlainTextEdit& widget, const String& text, size_t piece) {
    const std::string_view bytes(text);
    const bool utf8 = memoIsUtf8(bytes);
    const size_t end = pieceEnd(bytes, 0, piece);
    widget.setPlainText(memoToQt(bytes.substr(0, end), utf8));
    if (end < bytes.size()) {
        appendPieces(widget, bytes, utf8, end, piece);
    }
    widget.document()->setModified(false);
}

} // namespace vcl::qt
