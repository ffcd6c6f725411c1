#pragma once

#include <QTextEdit>

namespace mirel {

// The rich-text backend of the text area (files whose name ends in "RTF"): a QTextEdit
// that reports keys, mouse presses and focus like the plain backend and leaves drops to
// the text area.
class RichEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEditor(QWidget* parent = nullptr);

    // Shows the document of these RTF bytes; false, and an empty editor, when they are not
    // RTF. The old document's formatting and undo history go with it.
    bool loadRtf(const QByteArray& rtf);

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void mousePressed(Qt::MouseButton button);
    void focusChanged(bool hasFocus);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace mirel
