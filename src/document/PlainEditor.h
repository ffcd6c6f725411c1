#pragma once

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirel {

// The plain-text backend of the text area: a QScintilla editor that holds the exact bytes
// of the file. The document is UTF-8 (SC_CP_UTF8) or single-byte (code page 0, shown and
// decoded as Windows-1252). Whatever brings in a character the single-byte document cannot
// hold (typing, the input method, paste, a command) first converts the document to UTF-8.
class PlainEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit PlainEditor(QWidget* parent = nullptr);

    // A Scintilla message with integer arguments.
    long sci(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;

    bool isUtf8() const;
    // An editing command (undo, cut, paste), reported at once.
    void command(unsigned int message);

    // Loading: a fresh document, the bytes in blocks, then the encoding. Nothing of it is
    // an edit: no undo, no `edited`, no `selectionMoved`.
    void beginLoad(qint64 expectedSize);
    void appendLoaded(const char* data, qint64 size);
    // The bytes are not UTF-8 after all: best said before most of them are in.
    void setSingleByte();
    void endLoad(bool utf8);
    // Empty, UTF-8, LF for typed line ends.
    void clearDocument();

    qint64 byteLength() const;
    // The whole buffer, contiguous; valid until the next change.
    const char* bytes() const;
    QByteArray byteRange(qint64 start, qint64 length) const;
    QString decode(const char* data, qint64 size) const;
    // Offsets in UTF-16 code units, as assistive tools count, to and from buffer positions.
    qint64 offsetFromPosition(qint64 position) const;
    qint64 positionFromOffset(qint64 offset) const;

    // The bytes of `text` in the document's encoding, converting the document to UTF-8
    // first when a character does not fit the single-byte code page.
    QByteArray encodeForInsert(const QString& text);
    // Replaces [start, start + length) as one undoable edit; bytes may hold NULs.
    void replaceRange(qint64 start, qint64 length, const QByteArray& bytes);
    void convertToUtf8();
    // Emits `selectionMoved` when the selection differs from the last one reported. The
    // editor's own notice of it comes with painting only, so a hidden editor needs this.
    void noteSelection();
    // Emits `edited` for changes made since the last call. Every way in that this class
    // and the text area know of calls it; a queued call catches the rest.
    void flushEdited();

signals:
    void edited();
    void selectionMoved();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void mousePressed(Qt::MouseButton button);
    void focusChanged(bool hasFocus);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    void setCodePage(bool utf8);
    void insertTyped(const QByteArray& bytes);
    void changeComing(qint64 position, int type, qint64 length);
    void markEdited();
    void finishChange();
    void ensureCharacterIndex() const;

    // A change announced but not yet told to assistive tools.
    struct Change {
        bool insertion;
        qint64 position;
        qint64 length;
        QString removed;
    };

    int m_quiet = 0;
    bool m_editPending = false;
    std::optional<Change> m_change;
    mutable bool m_characterIndex = false;
    bool m_preeditShown = false;
    qint64 m_lastAnchor = 0;
    qint64 m_lastCaret = 0;
};

}  // namespace mirel
