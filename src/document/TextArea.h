#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "document/SyntaxLanguage.h"
#include "document/TextSearch.h"

class QStackedLayout;

namespace mirel {

// The text area of the main window (`txtNotes`). Plain files live in a QScintilla editor
// that holds the file's exact bytes; files whose name ends in "RTF" (any case) live in a
// rich-text editor filled by our RTF reader. Positions are offsets in the document's
// buffer: bytes for plain text (so they agree with the file size), characters for rich text.
class TextArea : public QWidget {
    Q_OBJECT
public:
    enum class Encoding { Utf8, SingleByte };

    explicit TextArea(QWidget* parent = nullptr);
    ~TextArea() override;

    // Empties the area and makes it a plain, empty UTF-8 document.
    void clear();

    // Loads the file, rich when the name ends in "RTF" (plain when it holds no RTF), plain
    // otherwise. On failure the area is empty and `errorNumber` / `errorText` say why (errno
    // of the failing call, readable text). A file of 2 GiB or more (EFBIG) or one the memory
    // cannot hold (ENOMEM) is refused before it is read; running out of memory while
    // loading is a failure like any other.
    bool loadFile(const QString& fileName, int* errorNumber = nullptr, QString* errorText = nullptr);
    // The bytes saveFile would write under the name, in one copy taken now (a byte-order
    // mark the file had included). Throws std::bad_alloc when the copy does not fit.
    QByteArray bytesToSave(const QString& fileName) const;
    // Loads a stand-in file (a copy of the unsaved edits of `fileName`) as the text of
    // `fileName`: coloured by that name, and when it was bytes under an RTF name, saved
    // there as bytes too. Fails as loadFile does.
    bool loadStandIn(const QString& standIn, const QString& fileName, int* errorNumber = nullptr,
                     QString* errorText = nullptr);
    // Writes the area to the file, as RTF when the name ends in "RTF", else the plain
    // buffer's bytes exactly (rich text: its plain text in UTF-8), a byte-order mark the
    // file had in front. A file of an RTF name that held no RTF was shown as its bytes and
    // is written back as bytes. Keeps the file's owner, mode and attributes, and every name
    // it has; a symbolic link keeps pointing at the file it names (WriteFileAtomically). On
    // failure the old file is untouched (unless the text says otherwise), the number is the
    // errno of the failing call and the text the system's reason.
    bool saveFile(const QString& fileName, int* errorNumber = nullptr, QString* errorText = nullptr);

    // Plain files of this size or more are read and written on a worker thread, so the
    // window goes on painting and answering meanwhile.
    static constexpr qint64 BackgroundSize = qint64(4) << 20;
    enum class Begun { Done, Failed, Running };
    // As loadFile, but a plain file of BackgroundSize or more is read in the background
    // (Running): the bytes arrive in pieces, `loadProgress` tells how far, and
    // `loadFinished` ends it. The area is read-only until then. Another load, clear() or a
    // command that sets text drops a running load without a word; cancelLoad() ends it
    // with `loadFinished(false)`.
    Begun openFile(const QString& fileName, int* errorNumber = nullptr, QString* errorText = nullptr);
    // Stops a background load: the area is empty and `loadFinished(false)` follows at once,
    // lastErrorNumber() being ECANCELED.
    void cancelLoad();
    bool isLoading() const;
    // As saveFile, but plain text of BackgroundSize or more is written in the background
    // (Running), straight from the editor's buffer; the area stays read-only until the
    // bytes are on disk, `saveProgress` tells how far and `saveFinished` ends it. A save is
    // never abandoned: whatever would change the text first waits for it.
    Begun startSave(const QString& fileName, int* errorNumber = nullptr, QString* errorText = nullptr);
    bool isSaving() const;
    // Why the last background load or save failed: errno of the failing call and its text.
    int lastErrorNumber() const;
    QString lastErrorText() const;

    // A plain file with lines too long to edit (longer than LongLineLimit bytes) is shown
    // with them broken into shorter ones, read-only (isReadOnly) so that the file is not
    // written back changed unasked: the length of its longest line then, 0 otherwise. A
    // load, clear() or setText() ends it.
    qint64 longLinesBroken() const;
    // Makes the breaks part of the text: it can be edited and counts as changed.
    void keepBrokenLines();

    bool isRich() const;
    Encoding encoding() const;  // of the plain document

    // Asked with the character when an edit brings one the single-byte document cannot
    // hold: true converts the whole document to UTF-8 (one step of undo with the edit).
    // Without a question, and in a file holding NUL bytes, such edits are refused.
    void setConversionQuestion(std::function<bool(const QString& character)> question);

    // Read-only: typing, pasting, cutting, undo and text drops are refused in either
    // backend; loading and the commands that set text (setText, appendText,
    // replaceSelection) still work. Kept across loads. A background load or save makes the
    // area read-only for its time whatever is set here (isReadOnly says so).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // The whole text, decoded from the document's encoding. A UTF-8 byte-order mark is not
    // part of it, and setText keeps the one the file has.
    QString text() const;
    void setText(const QString& text);
    // Adds text at the end, as typed (it counts as an edit).
    void appendText(const QString& text);
    // Length of the buffer (bytes for plain text).
    qint64 length() const;

    qint64 selStart() const;
    qint64 selLength() const;
    void setSelection(qint64 start, qint64 length);
    QString selText() const;
    void replaceSelection(const QString& text);
    // Replaces each of the ranges (in order, none overlapping) by the text, as one edit and
    // one step of undo, in one pass over the buffer; the caret goes right after the last
    // replacement. Returns that position, or -1 when the edit was refused (read-only
    // aside, as replaceSelection) or there was nothing to replace.
    qint64 replaceRanges(const std::vector<TextRange>& ranges, const QString& text);
    // The same with a text for each range (`texts` as long as `ranges`), or one for all.
    qint64 replaceRanges(const std::vector<TextRange>& ranges, const QStringList& texts);

    // 0-based line of a buffer position, following the area's own line breaking.
    int lineFromPosition(qint64 position) const;
    // Buffer position where the 0-based line of the text starts (its line breaks, not the
    // wrapping); the end of the text past the last line.
    qint64 positionFromLine(qint64 line) const;
    // The character that starts at the buffer position; "" at or past the end.
    QString characterAt(qint64 position) const;
    // 0-based line of a position by the text's own line breaks (wrapping aside).
    qint64 textLineFromPosition(qint64 position) const;
    // Scrolls so that the 0-based line of the text is the first one shown (or as far as the
    // view goes); the caret and the wrapping stay as they are.
    void showLineAtTop(qint64 line);
    qint64 firstVisibleLine() const;

    // Searches [start, end) for the text (FindWholeWord, FindMatchCase) as the classic rich
    // text box's Find does: the occurrence found becomes the selection and its position is
    // returned; -1 leaves the selection as it was. With FindRegex the text is a pattern;
    // `problem` (may be null) is told why nothing was found when the pattern does not
    // compile or a match ran too long, and emptied otherwise.
    qint64 find(const QString& text, qint64 start, qint64 end, int options, QString* problem = nullptr);
    // The text as find reads it, without a copy of the plain text: valid until the next edit.
    // A rich text is copied into `richCopy`, which must outlive the view.
    SearchableText searchableText(SearchableCopy& richCopy) const;
    // A copy of the text in the units find counts, for a search off the window's thread.
    SearchableCopy searchableCopy() const;
    // Text shown in a colour over the document, as find-all marks it: no edit, no undo step,
    // nothing saved. A new document starts without any.
    void addHighlights(const std::vector<TextRange>& ranges, const QColor& color);
    void removeHighlights(qint64 start, qint64 length);
    bool isHighlighted(qint64 position) const;

    QString fontName() const;
    void setFontName(const QString& name);
    double fontSize() const;
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool bold);
    bool fontItalic() const;
    void setFontItalic(bool italic);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    // Colours a plain file of a known language (SyntaxLanguageForFile) smaller than the size
    // limit, in the user's font and background. Rich text, a file still loading and one
    // shown with its long lines broken stay plain. Colouring changes no byte of the text,
    // adds no step of undo and reports no change.
    void setSyntaxColours(bool on);
    bool syntaxColours() const;
    // The language the text is coloured as now; None while it is plain.
    SyntaxLanguage syntaxLanguage() const;
    // Files of this size or more stay plain; SyntaxColourSizeLimit unless set. Applies to
    // the files loaded after it.
    void setSyntaxSizeLimit(qint64 bytes);
    // Wrap at the window edge, or no wrapping at all.
    void setWordWrap(bool wrap);
    bool wordWrap() const;

    void undo();
    void cut();
    void copy();
    void paste();

    // The editor widget that has the keyboard focus when the area does.
    QWidget* editor() const;

signals:
    // Every change of the text by the user or a command, never by loadFile/clear. Sent once
    // the change is done; a change made straight through editor() is reported from the
    // event loop.
    void textChanged();
    void selectionChanged();   // caret moved or selection changed
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);  // after the editor handled it
    void mousePressed(Qt::MouseButton button);  // before the editor handles it
    void focusChanged(bool hasFocus);
    void textDropped(const QString& text);       // the area does not insert dropped text itself
    // An edit was dropped: the file was not to become UTF-8 for it.
    void editRefused();
    void filesDropped(const QStringList& files);  // full local paths, in dropped order
    // A background load or save: how far it has come, in bytes, and its end.
    void loadProgress(qint64 done, qint64 total);
    void loadFinished(bool loaded);
    void saveProgress(qint64 done, qint64 total);
    void saveFinished(bool saved);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Private;
    Private* d;
};

}  // namespace mirel
