#include "document/PlainEditor.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <new>

#include "app/ByteEncoding.h"
#include "document/DocumentFile.h"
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

// The mark a conversion to UTF-8 leaves in the undo history: undone, the document goes back
// to the single-byte code page; redone, to UTF-8.
constexpr int ConversionToken = 1;

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

long DocumentOptions(bool styled) {
    return styled ? QsciScintillaBase::SC_DOCUMENTOPTION_DEFAULT : QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
}

// The first character of the text that Windows-1252 cannot hold, a surrogate pair whole.
QString FirstForeignCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (Windows1252Byte(text[i].unicode()) >= 0)
            continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return text.mid(i, 2);
        return text.mid(i, 1);
    }
    return QString();
}

// Commands change the text of a read-only document too.
class Writable {
public:
    explicit Writable(PlainEditor* editor)
        : m_editor(editor), m_readOnly(editor->sci(QsciScintillaBase::SCI_GETREADONLY) != 0) {
        if (m_readOnly)
            m_editor->sci(QsciScintillaBase::SCI_SETREADONLY, 0);
    }
    ~Writable() {
        if (m_readOnly)
            m_editor->sci(QsciScintillaBase::SCI_SETREADONLY, 1);
    }
    Writable(const Writable&) = delete;
    Writable& operator=(const Writable&) = delete;

private:
    PlainEditor* m_editor;
    bool m_readOnly;
};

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
    // Laying a line out costs about half a microsecond per byte, and by default only the
    // caret's line stays laid out: every key, click or scroll would lay out all the others in
    // view again (a tenth of a second for a window of 4 KB lines). Keeping the lines in view
    // costs their layouts' memory only, unlike keeping every line of the document.
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    // A coloured file is coloured as far as the view reaches in slices of idle time, so a
    // jump to the end of a large one shows at once and takes its colours a moment later.
    sci(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
    // Drops belong to the text area, which decides what to insert.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);

    sci(SCI_SETMODEVENTMASK, EditNotices | SC_MOD_CONTAINER);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int token, int) {
                if (type & EditNotices)
                    changeComing(position, type, length);
                else if ((type & SC_MOD_CONTAINER) && token == ConversionToken)
                    codePageUndone((type & SC_PERFORMED_UNDO) != 0);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { noteSelection(); });

    clearDocument();
}

long PlainEditor::sci(unsigned int message, qint64 wParam, qint64 lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

void PlainEditor::command(unsigned int message) {
    keepOffMark();
    sci(message);
    flushEdited();
    noteSelection();
}

bool PlainEditor::isUtf8() const { return sci(SCI_GETCODEPAGE) == SC_CP_UTF8; }

void PlainEditor::setCodePage(bool utf8) {
    sci(SCI_SETCODEPAGE, utf8 ? SC_CP_UTF8 : 0);
    // The index of code units is built for one code page.
    if (m_characterIndex) {
        sci(SCI_RELEASELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
        m_characterIndex = false;
    }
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

void PlainEditor::beginLoad(qint64 expectedSize, bool styled) {
    // An edit made before the load is reported before it, never after.
    flushEdited();
    if (!m_loading)
        ++m_quiet;
    m_loading = true;
    m_characterIndex = false;
    m_compositionRefused = false;
    // A fresh document for each file: its memory fits the file (the old one is freed even
    // when it was far larger), and it keeps no styling bytes unless it is to be coloured.
    // The base editor's own document handle still names the first document, long gone; no
    // document is ever handed between editors here, so nothing reads it.
    const qint64 room = std::max<qint64>(expectedSize, 0) + SpareRoom;
    void* document = reinterpret_cast<void*>(sci(SCI_CREATEDOCUMENT, room, DocumentOptions(styled)));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    sci(SCI_ALLOCATE, room);
    // Most files are UTF-8, so the bytes arrive in a UTF-8 document; a change of code page
    // later costs a pass over the text already in.
    setCodePage(true);
    sci(SCI_SETUNDOCOLLECTION, 0);
    sci(SCI_SETMODEVENTMASK, 0);
}

}  // namespace mirel

// The editing component's interface to a document being filled, as it documents it: the
// loader that SCI_CREATELOADER makes is a document that owns itself until it is converted.
// Declared under the component's own name, in its place, so that the object's type checks
// out as what it is.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

namespace mirel {

DocumentFiller::~DocumentFiller() {
    if (m_loader)
        m_loader->Release();
}

bool DocumentFiller::create(qint64 size) {
    // Making the loader touches no state of the editor, only a new document: its memory is
    // set aside (and zeroed, the part that takes long) here rather than on the window's
    // thread.
    m_loader = reinterpret_cast<ILoader*>(m_editor->SendScintilla(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(std::max<qint64>(size, 0)),
        DocumentOptions(m_styled)));
    return m_loader != nullptr;
}

bool DocumentFiller::append(const char* data, qint64 size) {
    return size <= 0 || (m_loader && m_loader->AddData(data, size) == QsciScintillaBase::SC_STATUS_OK);
}

void* DocumentFiller::take() {
    void* document = m_loader ? m_loader->ConvertToDocument() : nullptr;
    m_loader = nullptr;
    return document;
}

std::shared_ptr<DocumentFiller> PlainEditor::newFiller(bool styled) const {
    return std::shared_ptr<DocumentFiller>(new DocumentFiller(this, styled));
}

void PlainEditor::adoptDocument(DocumentFiller& filler, bool utf8) {
    void* document = filler.take();
    if (!document) {
        cancelLoad();
        return;
    }
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    // A new document starts single-byte with the component's own look for it.
    setCodePage(utf8);
    endLoad(utf8);
}

void PlainEditor::recolor(int start, int end) {
    // Setting a lexer has already marked the whole document for colouring.
    if (end >= 0)
        QsciScintilla::recolor(start, end);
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
    sci(SCI_SETMODEVENTMASK, EditNotices | SC_MOD_CONTAINER);
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    sci(SCI_SETREADONLY, m_readOnly);  // a property of each document
    m_fileHadMark = markLength() > 0;
    sci(SCI_GOTOPOS, 0);
    m_lastAnchor = m_lastCaret = 0;
    m_loading = false;
    --m_quiet;
}

void PlainEditor::cancelLoad() {
    if (m_loading) {
        m_loading = false;
        --m_quiet;
    }
    clearDocument();
}

void PlainEditor::clearDocument() {
    beginLoad(0);
    endLoad(true);
}

qint64 PlainEditor::byteLength() const { return sci(SCI_GETLENGTH); }

const char* PlainEditor::bytes() const {
    return static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
}

QList<QByteArrayView> PlainEditor::bufferPieces() const {
    const qint64 length = byteLength();
    const qint64 gap = std::clamp<qint64>(sci(SCI_GETGAPPOSITION), 0, length);
    const auto piece = [this](qint64 start, qint64 size) {
        // A range that stays on one side of the gap is handed out where it lies.
        const long address =
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(size));
        return QByteArrayView(reinterpret_cast<const char*>(address), size);
    };
    QList<QByteArrayView> pieces;
    if (gap > 0)
        pieces << piece(0, gap);
    if (gap < length)
        pieces << piece(gap, length - gap);
    return pieces;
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

void PlainEditor::setConversionQuestion(std::function<bool(const QString& character)> question) {
    m_askConversion = std::move(question);
}

std::optional<QByteArray> PlainEditor::encodeForInsert(const QString& text) {
    if (!isUtf8()) {
        QByteArray bytes;
        if (EncodeWindows1252(text, &bytes))
            return bytes;
        if (makeRoomFor(text) == Fit::Refused)
            return std::nullopt;
    }
    return text.toUtf8();
}

PlainEditor::Fit PlainEditor::makeRoomFor(const QString& text) {
    if (isUtf8())
        return Fit::Fits;
    const QString character = FirstForeignCharacter(text);
    if (character.isEmpty())
        return Fit::Fits;
    // NUL bytes mark a binary file: its bytes are kept as they are, whatever the question.
    if (holdsNul() || !m_askConversion || !m_askConversion(character) || isUtf8()) {
        emit editRefused();
        return Fit::Refused;
    }
    try {
        convertToUtf8();
    } catch (const std::bad_alloc&) {
        emit editRefused();
        return Fit::Refused;
    }
    return isUtf8() ? Fit::Converted : Fit::Refused;
}

bool PlainEditor::holdsNul() const {
    return std::memchr(bytes(), 0, static_cast<size_t>(byteLength())) != nullptr;
}

void PlainEditor::replaceRange(qint64 start, qint64 length, const QByteArray& bytes) {
    Writable writable(this);
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETRANGE, start, start + length);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    sci(SCI_ENDUNDOACTION);
}

void PlainEditor::appendBytes(const QByteArray& bytes) {
    Writable writable(this);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

// The single-byte bytes become their UTF-8 form and the code page UTF-8, keeping the
// selection and the scroll position on the same characters. It is an edit like any other:
// undo brings back the single-byte bytes and code page, and the edits before it stay
// undoable. The step stays open for the edit that needed the conversion.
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
    // The editor keeps both forms for undo; running out of memory half-way through the
    // change would leave a broken document.
    const qint64 available = AvailableMemory();
    if (available >= 0 && available < length + 2 * utf8.size() + 64 * 1024 * 1024)
        throw std::bad_alloc();

    Writable writable(this);
    if (!m_conversionOpen) {
        sci(SCI_BEGINUNDOACTION);
        m_conversionOpen = true;
    }
    sci(SCI_ADDUNDOACTION, ConversionToken, 0);
    sci(SCI_SETTARGETRANGE, 0, length);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    setCodePage(true);
    sci(SCI_SETSEL, newAnchor, newCaret);
    sci(SCI_SETFIRSTVISIBLELINE, firstLine);
    sci(SCI_SETXOFFSET, xOffset);
}

// Undo reaches the mark the conversion left once the bytes are single-byte again; redo
// reaches it before they become UTF-8.
void PlainEditor::codePageUndone(bool undone) { setCodePage(!undone); }

void PlainEditor::closeConversionStep() {
    if (!m_conversionOpen)
        return;
    m_conversionOpen = false;
    sci(SCI_ENDUNDOACTION);
}

qint64 PlainEditor::markLength() const {
    if (!isUtf8() || byteLength() < 3)
        return 0;
    return byteRange(0, 3) == QByteArrayView(ByteOrderMark) ? 3 : 0;
}

void PlainEditor::keepOffMark() {
    const qint64 mark = markLength();
    if (mark == 0)
        return;
    const qint64 anchor = sci(SCI_GETANCHOR);
    const qint64 caret = sci(SCI_GETCURRENTPOS);
    if (anchor < mark || caret < mark)
        sci(SCI_SETSEL, std::max(anchor, mark), std::max(caret, mark));
}

// Backspace right after the mark would take the mark, which is no text.
bool PlainEditor::backspaceIntoMark(const QKeyEvent* event) const {
    if (event->key() != Qt::Key_Backspace || isReadOnly())
        return false;
    const qint64 mark = markLength();
    return mark > 0 && sci(SCI_GETANCHOR) == mark && sci(SCI_GETCURRENTPOS) == mark;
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
    closeConversionStep();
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
    keepOffMark();
    const QString text = event->text();
    if (backspaceIntoMark(event)) {
        event->accept();
    } else if (!isUtf8() && !isReadOnly() && !text.isEmpty() && text[0].isPrint() && !SameInLatin1(text)) {
        switch (makeRoomFor(text)) {
        case Fit::Fits: {
            QByteArray bytes;
            EncodeWindows1252(text, &bytes);
            insertTyped(bytes);
            event->accept();
            break;
        }
        case Fit::Converted:
            QsciScintilla::keyPressEvent(event);
            break;
        case Fit::Refused:
            event->accept();
            break;
        }
    } else {
        QsciScintilla::keyPressEvent(event);
    }
    keepOffMark();
    flushEdited();
    noteSelection();
    emit keyPressed(event->key(), event->modifiers());
}

void PlainEditor::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    if (!m_preeditShown)
        keepOffMark();
    // A composition whose conversion was refused is dropped to its end, unasked.
    const bool refusedBefore = m_compositionRefused;
    m_compositionRefused = refusedBefore && !preedit.isEmpty() && commit.isEmpty();
    if (refusedBefore) {
        event->accept();
        return;
    }
    if (!isUtf8() && !isReadOnly() && !(SameInLatin1(commit) && SameInLatin1(preedit))) {
        // The base editor writes the text as Latin-1: what the code page holds beyond that
        // goes in as its own bytes once the composition is done.
        const Fit fit = makeRoomFor(commit + preedit);
        m_compositionRefused = fit == Fit::Refused && !preedit.isEmpty() && commit.isEmpty();
        if (fit == Fit::Refused || (fit == Fit::Fits && preedit.isEmpty())) {
            if (m_preeditShown) {
                QInputMethodEvent none;  // takes the composition shown so far away
                QsciScintilla::inputMethodEvent(&none);
                m_preeditShown = false;
            }
            QByteArray bytes;
            if (fit == Fit::Fits && EncodeWindows1252(commit, &bytes) && !bytes.isEmpty())
                insertTyped(bytes);
            event->accept();
            flushEdited();
            noteSelection();
            return;
        }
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
    keepOffMark();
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

// Asked by every paste before anything changes, so the place to refuse one or to make the
// document ready for it. Pasting is the one way in that passes through const hooks of the
// base editor.
bool PlainEditor::canInsertFromMimeData(const QMimeData* source) const {
    if (isReadOnly() || !QsciScintilla::canInsertFromMimeData(source))
        return false;
    auto* self = const_cast<PlainEditor*>(this);
    self->keepOffMark();
    return self->makeRoomFor(source->text()) != Fit::Refused;
}

QByteArray PlainEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
    if (isUtf8())
        return bytes;
    // canInsertFromMimeData made sure the code page holds every character.
    if (!EncodeWindows1252(source->text(), &bytes))
        bytes.clear();
    return bytes;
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

void PlainEditor::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    QsciScintilla::setReadOnly(readOnly);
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
