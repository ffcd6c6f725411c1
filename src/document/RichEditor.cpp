#include "document/RichEditor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "document/RtfCodec.h"

namespace mirel {

RichEditor::RichEditor(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("txtNotesRich"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

namespace {

// Breaking lines at word boundaries, or anywhere within a word too long for the line,
// costs time in the square of the word's length. Past this many characters without a
// break the whole document wraps anywhere instead, which takes time in proportion.
constexpr qsizetype kLongestWrappedWord = 4096;

// Words as the line breaker sees them: text in scripts written without spaces breaks
// between its characters.
bool HasOverlongWord(const QTextDocument& document) {
    const QString text = document.toRawText();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > kLongestWrappedWord)
            return true;
        last = at;
    }
    return false;
}

}  // namespace

bool RichEditor::loadRtf(const QByteArray& rtf) {
    // Filled while no layout follows it, then laid out once when it is shown.
    // Not the editor's until it is shown, so that running out of memory on the way leaves
    // nothing behind.
    auto filled = std::make_unique<QTextDocument>();
    filled->setDefaultFont(document()->defaultFont());
    filled->setUndoRedoEnabled(false);  // filling is no edit to undo
    const bool ok = ReadRtf(rtf, *filled);
    if (!ok)
        filled->clear();
    filled->setUndoRedoEnabled(true);
    const QTextOption::WrapMode wrapMode =
        HasOverlongWord(*filled) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wrapMode != wordWrapMode()) {
        document()->clear();  // it goes anyway: not worth laying out again
        setWordWrapMode(wrapMode);
    }
    // A document loaded earlier is ours to delete; the editor deletes only its own first one.
    QTextDocument* const old = document();
    const bool loadedEarlier = old->parent() == this;
    setDocument(filled.get());
    filled.release()->setParent(this);
    if (loadedEarlier)
        delete old;
    return ok;
}

void RichEditor::keyPressEvent(QKeyEvent* event) {
    const int blocks = document()->blockCount();
    QTextEdit::keyPressEvent(event);
    // A new paragraph typed in a block that ends at a line break (a long paragraph loaded in
    // pieces): the new block keeps that end, the one before ends where the user broke it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && document()->blockCount() > blocks) {
        const QTextBlock before = textCursor().block().previous();
        if (before.isValid() && before.blockFormat().hasProperty(kLineBreakBlockProperty)) {
            QTextBlockFormat format = before.blockFormat();
            format.clearProperty(kLineBreakBlockProperty);
            QTextCursor cursor(before);
            cursor.joinPreviousEditBlock();  // undone with the key
            cursor.setBlockFormat(format);
            cursor.endEditBlock();
        }
    }
    emit keyPressed(event->key(), event->modifiers());
}

void RichEditor::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button());
    QTextEdit::mousePressEvent(event);
}

void RichEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit focusChanged(true);
}

void RichEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit focusChanged(false);
}

}  // namespace mirel
