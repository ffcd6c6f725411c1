#include "document/PlainEditor.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringDecoder>
#include <algorithm>

#include "app/ByteEncoding.h"
#include "document/PlainAccessible.h"

namespace mirel {

namespace {

// Bytes the base editor already turns into the right single-byte character: it encodes
// typed and pasted text as Latin-1, which agrees with Windows-1252 except at 0x80-0x9F.
bool SameInLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
    });
}

// The change notices the editor gives us. The base editor answers each notice of a done
// insertion or deletion with work that grows with the document (for accessibility it
// counts every character before the change and copies the changed text): a good part of
// a second for a key at the end of a 100 MB file. The notices that come before a change
// cost nothing, so edits are noticed by those and reported once the change is done.
constexpr long EditNotices = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// Larger changes are not spelled out to assistive tools.
constexpr qint64 MaxToldChange = 64 * 1024;

}  // namespace

PlainEditor::PlainEditor(QWidget* parent) : QsciScintilla(parent) {
    setObjectName(QStringLiteral("txtNotesPlain"));
    PlainAccessible::install();
    for (int margin = 0; margin <= 4; ++margin)
        sci(SCI_SETMARGINWIDTHN, margin, 0);
    // Annotations are never used; hidden, they cost nothing per line on a code page change.
    sci(SCI_ANNOTATIONSETVISIBLE, ANNOTATION_HIDDEN);
    // The owner shows its own pop-up menus on a right click.
    sci(SCI_USEPOPUP, SC_POPUP_NEVER);
    sci(SCI_SETSCROLLWIDTH, 1);
    sci(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Drops belong to the text area, which decides what to insert.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);

    sci(SCI_SETMODEVENTMASK, EditNotices);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int type, const char*, int length) {
        if (type & EditNotices)
            changeComing(position, type, length);
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { noteSelection(); });

    clearDocument();
}

long PlainEditor::sci(unsigned int message, qint64 wParam, qint64 lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

void PlainEditor::command(unsigned int message) {
    sci(message);
    flushEdited();
    noteSelection();
}

bool PlainEditor::isUtf8() const { return sci(SCI_GETCODEPAGE) == SC_CP_UTF8; }

void PlainEditor::setCodePage(bool utf8) {
    sci(SCI_SETCODEPAGE, utf8 ? SC_CP_UTF8 : 0);
    if (utf8)
        return;
    // The drawing layer turns single-byte text into characters as Latin-1, where bytes
    // 0x80-0x9F are invisible control codes; shown as a marked hex code they cannot hide.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const char key[2] = {static_cast<char>(byte), 0};
        const QByteArray shown = "x" + QByteArray::number(byte, 16).toUpper();
        SendScintilla(SCI_SETREPRESENTATION, key, shown.constData());
    }
}

void PlainEditor::beginLoad(qint64 expectedSize) {
    // An edit made before the load is reported before it, never after.
    flushEdited();
    ++m_quiet;
    m_characterIndex = false;
    // A fresh document for each file: its memory fits the file (the old one is freed even
    // when it was far larger), and it keeps no styling bytes, which plain text never uses.
    // The base editor's own document handle still names the first document, long gone; no
    // document is ever handed between editors here, so nothing reads it. There is room
    // beyond the file, so that the first edits do not move the whole buffer to a larger
    // one (a tenth of a second in a 100 MB file).
    const qint64 room = std::max<qint64>(expectedSize, 0) + 64 * 1024;
    void* document = reinterpret_cast<void*>(sci(SCI_CREATEDOCUMENT, room, SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    sci(SCI_ALLOCATE, room);
    // Most files are UTF-8, so the bytes arrive in a UTF-8 document; a change of code page
    // later costs a pass over the text already in.
    setCodePage(true);
    sci(SCI_SETUNDOCOLLECTION, 0);
    sci(SCI_SETMODEVENTMASK, 0);
}

void PlainEditor::appendLoaded(const char* data, qint64 size) {
    if (size > 0)
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(size), data);
}

void PlainEditor::setSingleByte() {
    if (isUtf8())
        setCodePage(false);
}

void PlainEditor::endLoad(bool utf8) {
    if (utf8 != isUtf8())
        setCodePage(utf8);
    // Enter types the line end the file starts with; LF when it has none.
    int eolMode = SC_EOL_LF;
    const qint64 length = byteLength();
    const qint64 firstEnd = sci(SCI_GETLINEENDPOSITION, 0);
    if (firstEnd < length && static_cast<char>(sci(SCI_GETCHARAT, firstEnd)) == '\r') {
        const bool crlf = firstEnd + 1 < length && static_cast<char>(sci(SCI_GETCHARAT, firstEnd + 1)) == '\n';
        eolMode = crlf ? SC_EOL_CRLF : SC_EOL_CR;
    }
    sci(SCI_SETEOLMODE, eolMode);
    sci(SCI_SETMODEVENTMASK, EditNotices);
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    sci(SCI_GOTOPOS, 0);
    m_lastAnchor = m_lastCaret = 0;
    --m_quiet;
}

void PlainEditor::clearDocument() {
    beginLoad(0);
    endLoad(true);
}

qint64 PlainEditor::byteLength() const { return sci(SCI_GETLENGTH); }

const char* PlainEditor::bytes() const {
    return static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
}

QByteArray PlainEditor::byteRange(qint64 start, qint64 length) const {
    const qint64 total = byteLength();
    start = std::clamp<qint64>(start, 0, total);
    length = std::clamp<qint64>(length, 0, total - start);
    if (length == 0)
        return {};
    const auto* data = reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, start, length));
    return QByteArray(data, length);
}

QString PlainEditor::decode(const char* data, qint64 size) const {
    if (isUtf8()) {
        // A byte-order mark is a character here; text() leaves it out itself.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(data, size));
    }
    return DecodeWindows1252(data, static_cast<std::size_t>(size));
}

QByteArray PlainEditor::encodeForInsert(const QString& text) {
    if (!isUtf8()) {
        QByteArray bytes;
        if (EncodeWindows1252(text, &bytes))
            return bytes;
        convertToUtf8();
    }
    return text.toUtf8();
}

void PlainEditor::replaceRange(qint64 start, qint64 length, const QByteArray& bytes) {
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETRANGE, start, start + length);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    sci(SCI_ENDUNDOACTION);
}

// The single-byte bytes become their UTF-8 form and the code page UTF-8, keeping the
// selection and the scroll position on the same characters. Undo cannot reach back across
// this: the earlier steps were recorded against the single-byte bytes.
void PlainEditor::convertToUtf8() {
    if (isUtf8())
        return;
    const qint64 length = byteLength();
    const char* data = bytes();
    const qint64 anchor = sci(SCI_GETANCHOR);
    const qint64 caret = sci(SCI_GETCURRENTPOS);
    const qint64 firstLine = sci(SCI_GETFIRSTVISIBLELINE);
    const qint64 xOffset = sci(SCI_GETXOFFSET);

    qint64 newAnchor = anchor;
    qint64 newCaret = caret;
    const qint64 last = std::max(anchor, caret);
    for (qint64 i = 0; i < last; ++i) {
        const int grow = Windows1252Utf8Length(static_cast<std::uint8_t>(data[i])) - 1;
        if (grow == 0)
            continue;
        if (i < anchor)
            newAnchor += grow;
        if (i < caret)
            newCaret += grow;
    }
    const QByteArray utf8 = Windows1252ToUtf8(data, static_cast<std::size_t>(length));

    ++m_quiet;
    sci(SCI_SETMODEVENTMASK, 0);
    sci(SCI_SETUNDOCOLLECTION, 0);
    sci(SCI_CLEARALL);
    setCodePage(true);
    appendLoaded(utf8.constData(), utf8.size());
    sci(SCI_SETMODEVENTMASK, EditNotices);
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSEL, newAnchor, newCaret);
    sci(SCI_SETFIRSTVISIBLELINE, firstLine);
    sci(SCI_SETXOFFSET, xOffset);
    --m_quiet;
    m_editPending = true;
    flushEdited();
}

void PlainEditor::changeComing(qint64 position, int type, qint64 length) {
    finishChange();
    if (m_quiet != 0)
        return;
    markEdited();
    if (!PlainAccessible::toolsListening() || length > MaxToldChange)
        return;
    Change change{(type & SC_MOD_BEFOREINSERT) != 0, position, length, {}};
    if (!change.insertion) {
        const QByteArray removed = byteRange(position, length);
        change.removed = decode(removed.constData(), removed.size());
    }
    m_change = change;
}

// Told once the change is done, so that offsets and text are those of the new state.
void PlainEditor::finishChange() {
    if (!m_change)
        return;
    const Change change = *m_change;
    m_change.reset();
    const int offset = static_cast<int>(offsetFromPosition(change.position));
    if (change.insertion) {
        const QByteArray inserted = byteRange(change.position, change.length);
        QAccessibleTextInsertEvent event(this, offset, decode(inserted.constData(), inserted.size()));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextRemoveEvent event(this, offset, change.removed);
        QAccessible::updateAccessibility(&event);
    }
}

void PlainEditor::markEdited() {
    if (m_quiet != 0 || m_editPending)
        return;
    m_editPending = true;
    QMetaObject::invokeMethod(this, &PlainEditor::flushEdited, Qt::QueuedConnection);
}

void PlainEditor::flushEdited() {
    finishChange();
    if (!m_editPending)
        return;
    m_editPending = false;
    emit edited();
}

void PlainEditor::insertTyped(const QByteArray& bytes) {
    SendScintilla(SCI_REPLACESEL, bytes.constData());
}

void PlainEditor::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (!isUtf8() && !isReadOnly() && !text.isEmpty() && text[0].isPrint() && !SameInLatin1(text)) {
        QByteArray bytes;
        if (EncodeWindows1252(text, &bytes)) {
            insertTyped(bytes);
            event->accept();
            flushEdited();
            noteSelection();
            emit keyPressed(event->key(), event->modifiers());
            return;
        }
        convertToUtf8();
    }
    QsciScintilla::keyPressEvent(event);
    flushEdited();
    noteSelection();
    emit keyPressed(event->key(), event->modifiers());
}

void PlainEditor::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    if (!isUtf8() && !isReadOnly() && !(SameInLatin1(commit) && SameInLatin1(preedit))) {
        QByteArray bytes;
        // A finished character that the code page holds goes in as its byte, unless a
        // composition is still shown in the text (the base editor owns that one).
        if (preedit.isEmpty() && !m_preeditShown && event->replacementLength() == 0 &&
            EncodeWindows1252(commit, &bytes)) {
            insertTyped(bytes);
            event->accept();
            flushEdited();
            noteSelection();
            return;
        }
        convertToUtf8();
    }
    m_preeditShown = !preedit.isEmpty();
    QsciScintilla::inputMethodEvent(event);
    flushEdited();
    noteSelection();
}

void PlainEditor::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button());
    QsciScintilla::mousePressEvent(event);
    flushEdited();  // a middle-button paste
    noteSelection();
}

void PlainEditor::mouseMoveEvent(QMouseEvent* event) {
    QsciScintilla::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        noteSelection();
}

void PlainEditor::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    noteSelection();
}

void PlainEditor::focusInEvent(QFocusEvent* event) {
    QsciScintilla::focusInEvent(event);
    emit focusChanged(true);
}

void PlainEditor::focusOutEvent(QFocusEvent* event) {
    QsciScintilla::focusOutEvent(event);
    emit focusChanged(false);
}

QByteArray PlainEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
    if (isUtf8())
        return bytes;
    const QString text = source->text();
    if (EncodeWindows1252(text, &bytes))
        return bytes;
    // Pasting is the one way in that passes through a const hook of the base editor.
    const_cast<PlainEditor*>(this)->convertToUtf8();
    return text.toUtf8();
}

QMimeData* PlainEditor::toMimeData(const QByteArray& text, bool rectangular) const {
    QMimeData* mime = QsciScintilla::toMimeData(text, rectangular);
    if (!isUtf8())
        mime->setText(DecodeWindows1252(text.constData(), static_cast<std::size_t>(text.size())));
    return mime;
}

void PlainEditor::noteSelection() {
    if (m_quiet != 0)
        return;
    const qint64 anchor = sci(SCI_GETANCHOR);
    const qint64 caret = sci(SCI_GETCURRENTPOS);
    if (anchor == m_lastAnchor && caret == m_lastCaret)
        return;
    m_lastAnchor = anchor;
    m_lastCaret = caret;
    if (PlainAccessible::toolsListening()) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(offsetFromPosition(caret)));
        QAccessible::updateAccessibility(&moved);
        if (anchor != caret) {
            QAccessibleTextSelectionEvent selected(this, static_cast<int>(offsetFromPosition(std::min(anchor, caret))),
                                                   static_cast<int>(offsetFromPosition(std::max(anchor, caret))));
            QAccessible::updateAccessibility(&selected);
        }
    }
    emit selectionMoved();
}

void PlainEditor::ensureCharacterIndex() const {
    if (m_characterIndex)
        return;
    sci(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    m_characterIndex = true;
}

qint64 PlainEditor::offsetFromPosition(qint64 position) const {
    position = std::clamp<qint64>(position, 0, byteLength());
    if (!isUtf8())
        return position;  // one byte, one character of the Basic Multilingual Plane
    ensureCharacterIndex();
    const qint64 line = sci(SCI_LINEFROMPOSITION, position);
    const qint64 lineStart = sci(SCI_POSITIONFROMLINE, line);
    return sci(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16) +
           sci(SCI_COUNTCODEUNITS, lineStart, position);
}

qint64 PlainEditor::positionFromOffset(qint64 offset) const {
    offset = std::max<qint64>(offset, 0);
    if (!isUtf8())
        return std::min(offset, byteLength());
    ensureCharacterIndex();
    offset = std::min(offset, offsetFromPosition(byteLength()));
    const qint64 line = sci(SCI_LINEFROMINDEXPOSITION, offset, SC_LINECHARACTERINDEX_UTF16);
    const qint64 lineStart = sci(SCI_POSITIONFROMLINE, line);
    const qint64 lineOffset = sci(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    return sci(SCI_POSITIONRELATIVECODEUNITS, lineStart, offset - lineOffset);
}

}  // namespace mirel
