#pragma once

#include <QAccessibleWidget>

namespace mirel {

class PlainEditor;

// What assistive tools see of the plain editor: its text with offsets in UTF-16 code units.
// The base editor's own interface counts every character from the start of the document
// for each caret move, half a second at the end of a 100 MB file; this one converts offsets
// through the editor's per-line index of code units, built when a tool first asks.
class PlainAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PlainAccessible(PlainEditor* editor);

    // Makes assistive tools use this interface for every plain editor.
    static void install();
    // True while an assistive tool listens: only then are edits and caret moves told.
    static bool toolsListening();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    PlainEditor* editor() const;
};

}  // namespace mirel
