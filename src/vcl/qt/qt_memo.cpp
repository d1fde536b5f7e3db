#include "vcl/qt/qt_memo.h"

#include "vcl/qt/qt_text.h"

#include "vcl/memo_pieces.h"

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

// The document's cost is per block (some 3 µs each), so lines go into
// blocks of about block bytes, kept apart by line separators, which show,
// edit and read back (toPlainText) as line ends. Whether a line end closes
// its block depends only on where it stands in the whole text: the block
// closes at the line end that crosses a multiple of block. So a
// text put in piece by piece ends as one put in whole. bytes is the piece
// starting at from, qt its conversion, whose line ends are bytes' '\n's.
void groupLines(QString& qt, std::string_view bytes, size_t from, size_t block) {
    size_t lineStart = from; // where the line after the last line end starts
    qsizetype at = 0;
    for (size_t end = bytes.find('\n'); end != std::string_view::npos;
         end = bytes.find('\n', end + 1)) {
        at = qt.indexOf(QChar('\n'), at);
        const size_t next = from + end + 1;
        // Qt reads a CR before it as the same line end (a lone CR of the
        // text): that pair stays as it is.
        const bool afterCr = at > 0 && qt[at - 1] == QChar('\r');
        if (lineStart / block == next / block && !afterCr) {
            qt[at] = QChar::LineSeparator;
        }
        lineStart = next;
        ++at;
    }
}

struct MemoPieces {
    std::string_view text;
    bool utf8;
    size_t piece, block;
};

QString memoPiece(const MemoPieces& pieces, size_t from, size_t end) {
    const std::string_view bytes = pieces.text.substr(from, end - from);
    QString qt = memoToQt(bytes, pieces.utf8);
    groupLines(qt, bytes, from, pieces.block);
    return qt;
}

// Each piece after the first goes in at the end, as one edit; the cursor
// and the view stay at the start, where the first piece put them.
void appendPieces(QPlainTextEdit& widget, const MemoPieces& pieces, size_t end) {
    const std::string_view text = pieces.text;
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
        end = vcl::memoPieceEnd(text, from, pieces.piece);
        tail.movePosition(QTextCursor::End);
        tail.insertText(memoPiece(pieces, from, end));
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

void setMemoText(QPlainTextEdit& widget, const String& text, size_t piece, size_t block) {
    const MemoPieces pieces{text, memoIsUtf8(text), piece, block};
    const size_t end = vcl::memoPieceEnd(pieces.text, 0, piece);
    widget.setPlainText(memoPiece(pieces, 0, end));
    if (end < pieces.text.size()) {
        appendPieces(widget, pieces, end);
    }
    widget.document()->setModified(false);
}

} // namespace vcl::qt
