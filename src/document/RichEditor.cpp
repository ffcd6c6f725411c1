#include "document/RichEditor.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace mirel {

RichEditor::RichEditor(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("txtNotesRich"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

void RichEditor::keyPressEvent(QKeyEvent* event) {
    QTextEdit::keyPressEvent(event);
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
