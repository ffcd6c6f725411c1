#include "document/PlainEditor.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringDecoder>
#include <algorithm>

#include "document/ByteEncoding.h"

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

}  // namespace

PlainEditor::PlainEditor(QWidget* parent) : QsciScintilla(parent) {
    setObjectName(QStringLiteral("txtNotesPlain"));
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

    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (m_quiet == 0)
            emit edited();
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { noteSelection(); });

    clearDocument();
}

long PlainEditor::sci(unsigned int message, qint64 wParam, qint64 lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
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
    ++m_quiet;
    // A fresh document for each file: its memory fits the file (the old one is freed even
    // when it was far larger), and it keeps no styling bytes, which plain text never uses.
    // The editor's own QsciDocument handle is left pointing at the first document; this
    // class never hands documents between editors, so it is never used.
    void* document = reinterpret_cast<void*>(
        sci(SCI_CREATEDOCUMENT, std::max<qint64>(expectedSize + 1, 1), SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    sci(SCI_ALLOCATE, std::max<qint64>(expectedSize + 1, 1));
    // Most files are UTF-8: decided before the bytes arrive, the code page rarely changes
    // afterwards.
    setCodePage(true);
    sci(SCI_SETUNDOCOLLECTION, 0);
    // No change notices while the bytes arrive: the base editor answers each one with work
    // that grows with the document (for accessibility it counts the characters before the
    // change and copies the inserted text), which made a block-wise load quadratic.
    m_eventMask = sci(SCI_GETMODEVENTMASK);
    sci(SCI_SETMODEVENTMASK, 0);
}

void PlainEditor::appendLoaded(const char* data, qint64 size) {
    if (size > 0)
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(size), data);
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
    sci(SCI_SETMODEVENTMASK, m_eventMask);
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
    const long eventMask = sci(SCI_GETMODEVENTMASK);
    sci(SCI_SETMODEVENTMASK, 0);
    sci(SCI_SETUNDOCOLLECTION, 0);
    sci(SCI_CLEARALL);
    setCodePage(true);
    appendLoaded(utf8.constData(), utf8.size());
    sci(SCI_SETMODEVENTMASK, eventMask);
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSEL, newAnchor, newCaret);
    sci(SCI_SETFIRSTVISIBLELINE, firstLine);
    sci(SCI_SETXOFFSET, xOffset);
    --m_quiet;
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
            noteSelection();
            emit keyPressed(event->key(), event->modifiers());
            return;
        }
        convertToUtf8();
    }
    QsciScintilla::keyPressEvent(event);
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
            noteSelection();
            return;
        }
        convertToUtf8();
    }
    m_preeditShown = !preedit.isEmpty();
    QsciScintilla::inputMethodEvent(event);
    noteSelection();
}

void PlainEditor::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button());
    QsciScintilla::mousePressEvent(event);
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
    emit selectionMoved();
}

}  // namespace mirel
