#pragma once

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ILoader;

namespace mirel {

class PlainEditor;

// A document filled off the window's thread, with the editing component's own loader: the
// work creates and fills it, then the editor takes it whole (PlainEditor::adoptDocument).
// One left unadopted is freed with the filler, on whichever thread lets it go. The editor
// that made the filler must outlive the work (the text area stops and waits for its job).
class DocumentFiller {
public:
    DocumentFiller(const DocumentFiller&) = delete;
    DocumentFiller& operator=(const DocumentFiller&) = delete;
    ~DocumentFiller();

    // A new document with room for `size` bytes; false when the memory cannot hold it.
    bool create(qint64 size);
    // False when the memory ran out.
    bool append(const char* data, qint64 size);

private:
    friend class PlainEditor;
    DocumentFiller(const PlainEditor* editor, bool styled) : m_editor(editor), m_styled(styled) {}
    void* take();

    const PlainEditor* m_editor;
    bool m_styled;
    ILoader* m_loader = nullptr;
};

// The plain-text backend of the text area: a QScintilla editor that holds the exact bytes
// of the file. The document is UTF-8 (SC_CP_UTF8) or single-byte (code page 0, shown and
// decoded as Windows-1252). Whatever brings in a character the single-byte document cannot
// hold (typing, the input method, paste, a command) first asks whether the whole document is
// to become UTF-8; the conversion and the edit are one step of undo, which brings back the
// single-byte bytes. A UTF-8 byte-order mark at the start is no text: edits go after it.
class PlainEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit PlainEditor(QWidget* parent = nullptr);

    // A Scintilla message with integer arguments.
    long sci(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;

    bool isUtf8() const;
    // An editing command (undo, cut, paste), reported at once.
    void command(unsigned int message);

    // Room left beyond a loaded file, so that the first edits do not move the whole buffer
    // to a larger one (a tenth of a second in a 100 MB file).
    static constexpr qint64 SpareRoom = 64 * 1024;
    // Loading: a fresh document, the bytes in blocks, then the encoding. Nothing of it is
    // an edit: no undo, no `edited`, no `selectionMoved`. Only a `styled` document can be
    // coloured; the others save the memory of a byte per character.
    void beginLoad(qint64 expectedSize, bool styled = false);
    void appendLoaded(const char* data, qint64 size);
    void endLoad(bool utf8);
    // Loading in the background: beginLoad(0), then a filler for the work; the document it
    // filled replaces the empty one at the end, which the encoding ends as endLoad does.
    std::shared_ptr<DocumentFiller> newFiller(bool styled = false) const;
    void adoptDocument(DocumentFiller& filler, bool utf8);
    // A load that failed half-way (the memory ran out): back to an empty document.
    void cancelLoad();
    // Empty, UTF-8, LF for typed line ends.
    void clearDocument();

    qint64 byteLength() const;
    // The whole buffer, contiguous; valid until the next change.
    const char* bytes() const;
    // The whole buffer as it lies in memory: one or two pieces, on either side of the room
    // kept for edits, so that nothing is moved to hand them out; valid until the next change.
    QList<QByteArrayView> bufferPieces() const;
    QByteArray byteRange(qint64 start, qint64 length) const;
    QString decode(const char* data, qint64 size) const;
    // Offsets in UTF-16 code units, as assistive tools count, to and from buffer positions.
    qint64 offsetFromPosition(qint64 position) const;
    qint64 positionFromOffset(qint64 offset) const;

    // Asked with the first character a single-byte document cannot hold, before the document
    // becomes UTF-8 for it; without a question such edits are refused.
    void setConversionQuestion(std::function<bool(const QString& character)> question);
    // The bytes of `text` in the document's encoding, converting the document to UTF-8
    // first when a character does not fit the single-byte code page and the conversion is
    // agreed to; nothing when it is not (the edit is dropped then). The conversion opens an
    // undo step that the edit joins, closed by flushEdited.
    std::optional<QByteArray> encodeForInsert(const QString& text);
    // Replaces [start, start + length) as one undoable edit; bytes may hold NULs. Commands
    // edit a read-only document too.
    void replaceRange(qint64 start, qint64 length, const QByteArray& bytes);
    void appendBytes(const QByteArray& bytes);

    // Typing, pasting and cutting are refused; commands still change the text.
    void setReadOnly(bool readOnly) override;

    // Colouring to the end of the document is left to the editor's painting and idle time:
    // done at once, as a new lexer asks, it would hold the window for seconds in a large file.
    void recolor(int start = 0, int end = -1) override;

    // Length of the UTF-8 byte-order mark the document starts with: 3 or 0.
    qint64 markLength() const;
    // True when the loaded file started with a byte-order mark.
    bool fileHadMark() const { return m_fileHadMark; }
    // Moves the caret and the selection's anchor past the byte-order mark.
    void keepOffMark();
    // Emits `selectionMoved` when the selection differs from the last one reported. The
    // editor's own notice of it comes with painting only, so a hidden editor needs this.
    void noteSelection();
    // Emits `edited` for changes made since the last call. Every way in that this class
    // and the text area know of calls it; a queued call catches the rest.
    void flushEdited();

signals:
    void edited();
    // An edit was dropped: the single-byte document was not to become UTF-8 for it.
    void editRefused();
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
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    enum class Fit { Fits, Converted, Refused };
    // Makes the document able to take `text`: as it is, converted to UTF-8, or not at all.
    Fit makeRoomFor(const QString& text);
    void convertToUtf8();
    void setCodePage(bool utf8);
    void codePageUndone(bool undone);
    void closeConversionStep();
    bool holdsNul() const;
    bool backspaceIntoMark(const QKeyEvent* event) const;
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
    bool m_loading = false;
    bool m_readOnly = false;
    bool m_fileHadMark = false;
    bool m_conversionOpen = false;
    std::function<bool(const QString&)> m_askConversion;
    bool m_editPending = false;
    std::optional<Change> m_change;
    mutable bool m_characterIndex = false;
    bool m_preeditShown = false;
    bool m_compositionRefused = false;
    qint64 m_lastAnchor = 0;
    qint64 m_lastCaret = 0;
};

}  // namespace mirel
