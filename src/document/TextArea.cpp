#include "document/TextArea.h"

#include <Qsci/qscilexer.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "app/BackgroundJob.h"
#include "app/ByteEncoding.h"
#include "document/DocumentFile.h"
#include "document/PlainEditor.h"
#include "document/RichEditor.h"
#include "document/RtfCodec.h"
#include "document/SyntaxColours.h"

namespace mirel {

namespace {

// Large enough that a 100 MB file takes a few dozen reads, small enough to stay out of
// the memory peak.
constexpr qint64 MaxReadBlock = 4 * 1024 * 1024;

bool ReadWhole(FileBlockReader& reader, QByteArray* bytes) {
    bytes->clear();
    QByteArray block(std::clamp<qint64>(reader.size() + 1, 4096, MaxReadBlock), Qt::Uninitialized);
    for (;;) {
        const qint64 got = reader.read(block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes->append(block.constData(), got);
    }
}

// A background load tells its progress after every block.
constexpr qint64 LoadBlock = 2 * 1024 * 1024;

// What a background save found: written by the worker before it returns, read after.
struct SaveOutcome {
    bool saved = false;
    int errorNumber = 0;
    QString errorText;
};

// Rich text reports paragraph and line breaks as separator characters; callers get "\n".
QString PlainBreaks(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

class TextArea::Private {
public:
    explicit Private(TextArea* area) : q(area) {}

    PlainEditor* plainEditor() const { return plain; }
    RichEditor* richEditor();
    void showPlain();
    void showRich();
    bool loadRich(const QByteArray& bytes);
    void loadPlainBytes(const QByteArray& bytes);
    void applyStyle();
    // Colours: the language a newly loaded file may be coloured as, taking down the colours
    // of the old one first (they belong to its document, which is about to go), and after
    // the load the lexer that the state asks for.
    SyntaxLanguage beginColouring(const QString& fileName, qint64 size);
    void showColours();
    void applyReadOnly();
    bool loadBlocks(const QString& fileName, FileBlockReader& reader, int* errorNumber, QString* errorText);
    void richSelectionMoved();
    qint64 snapToCharacter(qint64 position, bool forward) const;
    qint64 bomLength() const;
    bool fail(int number, const QString& text, int* errorNumber, QString* errorText);
    QList<QByteArrayView> plainPieces() const;
    // What a save under the name writes when it is not the plain buffer as it lies: rich
    // text, or plain text going to an RTF name.
    std::optional<QByteArray> serialisedText(const QString& fileName) const;
    // Background work.
    void dropLoad();
    void loadDone(const QVariant& result);
    void loadFailed(int number, const QString& text);
    void noteBrokenLines(const PlainReadOutcome& outcome);
    void endBrokenView();
    void settleSave();
    void saveDone();

    TextArea* q;
    QStackedLayout* stack = nullptr;
    PlainEditor* plain = nullptr;
    RichEditor* rich = nullptr;
    bool richShown = false;
    int richQuiet = 0;
    int richLastAnchor = 0;
    int richLastPosition = 0;
    // An RTF-named file that was not RTF, shown as its bytes: saved back as bytes.
    QString plainRtfName;
    // The name a stand-in's text is coloured by while it loads (loadStandIn).
    QString colourName;
    // Find-all marks in rich text (the plain editor keeps its own as an indicator).
    QList<QTextEdit::ExtraSelection> richMarks;

    QString fontName;
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    QColor back;
    bool wrap = false;
    bool readOnly = false;

    bool syntaxOn = false;
    qint64 syntaxLimit = SyntaxColourSizeLimit;
    // The language of the file shown, when it may be coloured: never for rich text, a file
    // still loading or one shown with its long lines broken.
    SyntaxLanguage fileLanguage = SyntaxLanguage::None;
    // That of the file a background load brings.
    SyntaxLanguage loadLanguage = SyntaxLanguage::None;
    SyntaxLanguage shownLanguage = SyntaxLanguage::None;
    QsciLexer* lexer = nullptr;

    BackgroundJob* loadJob = nullptr;
    BackgroundJob* saveJob = nullptr;
    bool loading = false;
    bool saving = false;
    // The document a background load fills.
    std::shared_ptr<DocumentFiller> filler;
    // The longest line of a file shown with its long lines broken; 0 when none were.
    qint64 brokenLongest = 0;
    std::shared_ptr<SaveOutcome> saveOutcome;
    int lastErrorNumber = 0;
    QString lastErrorText;
};

RichEditor* TextArea::Private::richEditor() {
    if (rich)
        return rich;
    rich = new RichEditor(q);
    stack->addWidget(rich);
    connect(rich, &QTextEdit::textChanged, q, [this] {
        if (richQuiet == 0)
            emit q->textChanged();
    });
    connect(rich, &QTextEdit::cursorPositionChanged, q, [this] { richSelectionMoved(); });
    connect(rich, &QTextEdit::selectionChanged, q, [this] { richSelectionMoved(); });
    connect(rich, &RichEditor::keyPressed, q, &TextArea::keyPressed);
    connect(rich, &RichEditor::mousePressed, q, &TextArea::mousePressed);
    connect(rich, &RichEditor::focusChanged, q, &TextArea::focusChanged);
    rich->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    applyReadOnly();
    applyStyle();
    return rich;
}

void TextArea::Private::richSelectionMoved() {
    if (richQuiet != 0)
        return;
    const QTextCursor cursor = rich->textCursor();
    if (cursor.anchor() == richLastAnchor && cursor.position() == richLastPosition)
        return;
    richLastAnchor = cursor.anchor();
    richLastPosition = cursor.position();
    emit q->selectionChanged();
}

void TextArea::Private::showPlain() {
    if (!richShown)
        return;
    const bool hadFocus = rich->hasFocus();
    richShown = false;
    stack->setCurrentWidget(plain);
    q->setFocusProxy(plain);
    if (hadFocus)
        plain->setFocus();
    ++richQuiet;
    richMarks.clear();
    rich->setExtraSelections({});
    rich->clear();
    --richQuiet;
}

void TextArea::Private::showRich() {
    if (richShown)
        return;
    const bool hadFocus = plain->hasFocus();
    richShown = true;
    stack->setCurrentWidget(rich);
    q->setFocusProxy(rich);
    if (hadFocus)
        rich->setFocus();
    // The plain document's memory is not needed while rich text is shown.
    plain->clearDocument();
}

bool TextArea::Private::loadRich(const QByteArray& bytes) {
    RichEditor* editor = richEditor();
    ++richQuiet;
    richMarks.clear();
    editor->setExtraSelections({});
    const bool ok = editor->loadRtf(bytes);
    editor->moveCursor(QTextCursor::Start);
    richLastAnchor = richLastPosition = 0;
    --richQuiet;
    if (ok)
        showRich();
    return ok;
}

void TextArea::Private::loadPlainBytes(const QByteArray& bytes) {
    showPlain();
    plain->beginLoad(bytes.size());
    plain->appendLoaded(bytes.constData(), bytes.size());
    plain->endLoad(IsValidUtf8(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TextArea::Private::applyStyle() {
    const QByteArray name = fontName.toUtf8();
    plain->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<uintptr_t>(QsciScintillaBase::STYLE_DEFAULT),
                         name.constData());
    plain->sci(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, QsciScintillaBase::STYLE_DEFAULT,
               qRound(fontSize * int(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER)));
    plain->sci(QsciScintillaBase::SCI_STYLESETBOLD, QsciScintillaBase::STYLE_DEFAULT, bold);
    plain->sci(QsciScintillaBase::SCI_STYLESETITALIC, QsciScintillaBase::STYLE_DEFAULT, italic);
    plain->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, back);
    plain->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT,
                         q->palette().color(QPalette::Text));
    // Every style, the marked control bytes' one included, takes the default's look.
    plain->sci(QsciScintillaBase::SCI_STYLECLEARALL);
    if (lexer)
        ApplyLexerStyles(*plain, *lexer, {fontName, fontSize, bold, italic, back, q->palette().color(QPalette::Text)});

    if (!rich)
        return;
    QFont font(fontName);
    font.setPointSizeF(fontSize);
    font.setBold(bold);
    font.setItalic(italic);
    rich->setFont(font);
    QPalette palette = rich->palette();
    palette.setColor(QPalette::Base, back);
    rich->setPalette(palette);
}

SyntaxLanguage TextArea::Private::beginColouring(const QString& fileName, qint64 size) {
    fileLanguage = SyntaxLanguage::None;
    showColours();
    return size < syntaxLimit ? SyntaxLanguageForFile(fileName) : SyntaxLanguage::None;
}

void TextArea::Private::showColours() {
    const SyntaxLanguage wanted = syntaxOn ? fileLanguage : SyntaxLanguage::None;
    if (wanted == shownLanguage)
        return;
    if (lexer) {
        plain->setLexer(nullptr);
        delete lexer;
        lexer = nullptr;
    }
    shownLanguage = wanted;
    // The editor lets go of its lexer when it goes, so the lexer goes after it.
    lexer = NewLexer(wanted, plain);
    if (lexer)
        plain->setLexer(lexer);
    // Setting or taking away a lexer gives every style the editing component's own look.
    applyStyle();
}

void TextArea::Private::applyReadOnly() {
    const bool locked = q->isReadOnly();
    plain->setReadOnly(locked);
    if (!rich)
        return;
    rich->setReadOnly(locked);
    // A reader still moves the caret and selects with the keys.
    if (locked)
        rich->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// A UTF-8 position inside a character moves to its start, or past its end.
qint64 TextArea::Private::snapToCharacter(qint64 position, bool forward) const {
    if (!plain->isUtf8())
        return position;
    const qint64 length = plain->byteLength();
    // Byte by byte: asking for the whole buffer would move the editor's gap across it.
    auto continuation = [this](qint64 at) {
        return (static_cast<std::uint8_t>(plain->sci(QsciScintillaBase::SCI_GETCHARAT, at)) & 0xC0) == 0x80;
    };
    for (int step = 0; step < 3 && position > 0 && position < length && continuation(position); ++step)
        position += forward ? 1 : -1;
    return position;
}

qint64 TextArea::Private::bomLength() const {
    return plain->isUtf8() && plain->byteRange(0, 3) == QByteArrayLiteral("\xEF\xBB\xBF") ? 3 : 0;
}

bool TextArea::Private::fail(int number, const QString& text, int* errorNumber, QString* errorText) {
    if (errorNumber)
        *errorNumber = number;
    if (errorText)
        *errorText = text;
    return false;
}

TextArea::TextArea(QWidget* parent) : QWidget(parent), d(new Private(this)) {
    d->stack = new QStackedLayout(this);
    d->stack->setContentsMargins(0, 0, 0, 0);
    d->plain = new PlainEditor(this);
    d->stack->addWidget(d->plain);
    setFocusProxy(d->plain);
    setAcceptDrops(true);

    connect(d->plain, &PlainEditor::edited, this, &TextArea::textChanged);
    connect(d->plain, &PlainEditor::editRefused, this, &TextArea::editRefused);
    connect(d->plain, &PlainEditor::selectionMoved, this, &TextArea::selectionChanged);
    connect(d->plain, &PlainEditor::keyPressed, this, &TextArea::keyPressed);
    connect(d->plain, &PlainEditor::mousePressed, this, &TextArea::mousePressed);
    connect(d->plain, &PlainEditor::focusChanged, this, &TextArea::focusChanged);

    const QFont font = QApplication::font();
    d->fontName = font.family();
    if (font.pointSizeF() > 0)
        d->fontSize = font.pointSizeF();
    d->back = palette().color(QPalette::Base);
    d->applyStyle();

    d->loadJob = new BackgroundJob(this);
    connect(d->loadJob, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        if (d->loading)
            emit loadProgress(done, total);
    });
    connect(d->loadJob, &BackgroundJob::finished, this, [this](const QVariant& result) { d->loadDone(result); });
    connect(d->loadJob, &BackgroundJob::failed, this, [this] {
        if (d->loading)
            d->loadFailed(ENOMEM, NoMemoryToOpenText);
    });
    d->saveJob = new BackgroundJob(this);
    connect(d->saveJob, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        if (d->saving)
            emit saveProgress(done, total);
    });
    connect(d->saveJob, &BackgroundJob::finished, this, [this] { d->saveDone(); });
    connect(d->saveJob, &BackgroundJob::failed, this, [this] { d->saveDone(); });
}

TextArea::~TextArea() {
    // A save still writes from the editor's buffer: it ends before the editor goes. A load
    // is simply stopped.
    d->loadJob->stop();
    delete d->saveJob;
    delete d->loadJob;
    // The editors outlive this object by a moment (QWidget deletes children later) and
    // report their focus loss then: nothing of that may reach a half-destroyed area.
    d->plain->disconnect(this);
    if (d->rich)
        d->rich->disconnect(this);
    delete d;
}

void TextArea::clear() {
    d->settleSave();
    d->dropLoad();
    d->endBrokenView();
    d->beginColouring(QString(), 0);
    d->plainRtfName.clear();
    d->showPlain();
    d->plain->clearDocument();
}

bool TextArea::loadFile(const QString& fileName, int* errorNumber, QString* errorText) {
    d->settleSave();
    d->dropLoad();
    d->endBrokenView();
    d->beginColouring(QString(), 0);
    d->plainRtfName.clear();
    FileBlockReader reader;
    if (!reader.open(fileName)) {
        clear();
        return d->fail(reader.errorNumber(), reader.errorText(), errorNumber, errorText);
    }
    // Refused before a byte is read: a file the editor's positions cannot reach would be
    // edited in the wrong places, and one the memory cannot hold would end the program.
    if (const auto refusal = RefuseToLoad(reader.size(), IsRtfFileName(fileName), AvailableMemory())) {
        clear();
        return d->fail(refusal->errorNumber, refusal->errorText, errorNumber, errorText);
    }
    try {
        return d->loadBlocks(fileName, reader, errorNumber, errorText);
    } catch (const std::bad_alloc&) {
        // Whatever was read is dropped; the area is empty and usable.
        d->plain->cancelLoad();
        d->richQuiet = 0;
        if (d->rich) {
            d->rich->document()->clear();
            d->rich->document()->setUndoRedoEnabled(true);
        }
        clear();
        return d->fail(ENOMEM, NoMemoryToOpenText, errorNumber, errorText);
    }
}

bool TextArea::Private::loadBlocks(const QString& fileName, FileBlockReader& reader, int* errorNumber,
                                   QString* errorText) {
    TextArea* area = q;
    if (IsRtfFileName(fileName)) {
        QByteArray bytes;
        if (!ReadWhole(reader, &bytes)) {
            area->clear();
            return fail(reader.errorNumber(), reader.errorText(), errorNumber, errorText);
        }
        if (bytes.size() >= MaxDocumentSize) {  // grew while it was read
            area->clear();
            const auto refusal = RefuseToLoad(bytes.size(), false, -1);
            return fail(refusal->errorNumber, refusal->errorText, errorNumber, errorText);
        }
        if (loadRich(bytes))
            return true;
        // Not RTF at all: shown as the bytes it holds, and saved back the same way.
        loadPlainBytes(bytes);
        plainRtfName = fileName;
        return true;
    }

    // The bytes go to the editor block by block, checked for UTF-8 on the way, so the
    // file is never held twice.
    showPlain();
    const SyntaxLanguage language = beginColouring(colourName.isEmpty() ? fileName : colourName, reader.size());
    plain->beginLoad(reader.size(), language != SyntaxLanguage::None);
    const PlainReadOutcome outcome = ReadPlainFile(reader, MaxReadBlock, [this](const char* data, qint64 size) {
        plain->appendLoaded(data, size);
        return true;
    });
    if (!outcome.ok) {
        plain->endLoad(true);
        area->clear();
        return fail(outcome.errorNumber, outcome.errorText, errorNumber, errorText);
    }
    plain->endLoad(outcome.utf8);
    noteBrokenLines(outcome);
    // Lines broken for the view are not the file's: they stay plain.
    fileLanguage = outcome.linesBroken ? SyntaxLanguage::None : language;
    showColours();
    return true;
}

QList<QByteArrayView> TextArea::Private::plainPieces() const {
    static constexpr QByteArrayView Mark("\xEF\xBB\xBF");
    // Taken where they lie: gathering a large buffer into one piece would stop the window
    // while it moves.
    if (!plain->fileHadMark() || plain->byteRange(0, Mark.size()) == Mark)
        return plain->bufferPieces();
    // The byte-order mark is no text: whatever went before it, or took it away, it stays
    // in front of the file.
    const QByteArrayView bytes(plain->bytes(), plain->byteLength());
    const qsizetype at = bytes.indexOf(Mark);
    if (at < 0)
        return {Mark, bytes};
    return {Mark, bytes.first(at), bytes.sliced(at + Mark.size())};
}

TextArea::Begun TextArea::openFile(const QString& fileName, int* errorNumber, QString* errorText) {
    d->settleSave();
    d->dropLoad();
    d->endBrokenView();
    auto reader = std::make_shared<FileBlockReader>();
    if (IsRtfFileName(fileName) || !reader->open(fileName) || reader->size() < BackgroundSize) {
        reader.reset();
        return loadFile(fileName, errorNumber, errorText) ? Begun::Done : Begun::Failed;
    }
    d->plainRtfName.clear();
    if (const auto refusal = RefuseToLoad(reader->size(), false, AvailableMemory())) {
        clear();
        d->fail(refusal->errorNumber, refusal->errorText, errorNumber, errorText);
        return Begun::Failed;
    }
    d->showPlain();
    d->loadLanguage = d->beginColouring(fileName, reader->size());
    // The old text goes now; the new one is filled off this thread and shown whole.
    d->plain->beginLoad(0);
    d->loading = true;
    d->applyReadOnly();
    d->filler = d->plain->newFiller(d->loadLanguage != SyntaxLanguage::None);
    d->loadJob->start([reader, filler = d->filler](JobContext& job) -> QVariant {
        const qint64 size = reader->size();
        if (!filler->create(size + PlainEditor::SpareRoom))
            return QVariant::fromValue(PlainReadOutcome{false, ENOMEM, NoMemoryToOpenText});
        const PlainReadOutcome outcome = ReadPlainFile(
            *reader, LoadBlock, [&filler](const char* data, qint64 length) { return filler->append(data, length); },
            [&job, size](qint64 read) {
                job.progress(read, std::max(read, size));
                return !job.stopRequested();
            });
        return QVariant::fromValue(outcome);
    });
    return Begun::Running;
}

void TextArea::Private::loadDone(const QVariant& result) {
    if (!loading)
        return;
    const auto outcome = result.value<PlainReadOutcome>();
    if (!outcome.ok) {
        loadFailed(outcome.errorNumber, outcome.errorText);
        return;
    }
    loading = false;
    plain->adoptDocument(*filler, outcome.utf8);
    filler.reset();
    noteBrokenLines(outcome);
    fileLanguage = outcome.linesBroken ? SyntaxLanguage::None : loadLanguage;
    showColours();
    emit q->loadFinished(true);
}

void TextArea::Private::noteBrokenLines(const PlainReadOutcome& outcome) {
    brokenLongest = outcome.linesBroken ? outcome.longestLine : 0;
    applyReadOnly();
}

void TextArea::Private::endBrokenView() {
    if (brokenLongest == 0)
        return;
    brokenLongest = 0;
    applyReadOnly();
}

qint64 TextArea::longLinesBroken() const { return d->brokenLongest; }

void TextArea::keepBrokenLines() {
    if (d->brokenLongest == 0)
        return;
    d->endBrokenView();
    // The text now differs from the file: saving it writes the breaks.
    emit textChanged();
}

void TextArea::Private::loadFailed(int number, const QString& text) {
    lastErrorNumber = number;
    lastErrorText = text;
    dropLoad();
    emit q->loadFinished(false);
}

void TextArea::Private::dropLoad() {
    if (!loading)
        return;
    loadJob->stop();
    loading = false;
    filler.reset();
    plain->cancelLoad();
    applyReadOnly();
}

void TextArea::cancelLoad() {
    if (d->loading)
        d->loadFailed(ECANCELED, QStringLiteral("Opening the file was cancelled"));
}

bool TextArea::isLoading() const { return d->loading; }

TextArea::Begun TextArea::startSave(const QString& fileName, int* errorNumber, QString* errorText) {
    d->settleSave();
    if (d->loading || d->brokenLongest > 0 || d->richShown || IsRtfFileName(fileName) ||
        d->plain->byteLength() < BackgroundSize)
        return saveFile(fileName, errorNumber, errorText) ? Begun::Done : Begun::Failed;
    // Nothing changes the document until the worker is done (read-only for the user, and
    // every command waits for the save), so its buffer stays where it is.
    const QList<QByteArrayView> pieces = d->plainPieces();
    d->saving = true;
    d->applyReadOnly();
    auto outcome = std::make_shared<SaveOutcome>();
    outcome->errorNumber = ENOMEM;  // what is left when the work itself fails
    outcome->errorText = QStringLiteral("There is not enough memory to save the file");
    d->saveOutcome = outcome;
    d->saveJob->start([fileName, pieces, outcome](JobContext& job) -> QVariant {
        outcome->saved = WriteFileAtomically(fileName, pieces, &outcome->errorNumber, &outcome->errorText,
                                             [&job](qint64 written, qint64 total) { job.progress(written, total); });
        return {};
    });
    return Begun::Running;
}

void TextArea::Private::settleSave() {
    if (!saving)
        return;
    saveJob->waitForIdle();
    saveDone();
}

void TextArea::Private::saveDone() {
    if (!saving)
        return;
    saving = false;
    const SaveOutcome outcome = *saveOutcome;
    saveOutcome.reset();
    applyReadOnly();
    if (!outcome.saved) {
        lastErrorNumber = outcome.errorNumber;
        lastErrorText = outcome.errorText;
    }
    emit q->saveFinished(outcome.saved);
}

bool TextArea::isSaving() const { return d->saving; }

int TextArea::lastErrorNumber() const { return d->lastErrorNumber; }

QString TextArea::lastErrorText() const { return d->lastErrorText; }

bool TextArea::saveFile(const QString& fileName, int* errorNumber, QString* errorText) {
    d->settleSave();
    // A file half in the editor must never be written over the whole one.
    if (d->loading)
        return d->fail(EBUSY, QStringLiteral("The file is still being opened"), errorNumber, errorText);
    // Breaks made only to show the file are never written unasked.
    if (d->brokenLongest > 0)
        return d->fail(EPERM, QStringLiteral("The file's long lines are broken only to show it: choose Break Long Lines first"),
                       errorNumber, errorText);
    try {
        if (const auto bytes = d->serialisedText(fileName))
            return WriteFileAtomically(fileName, bytes->constData(), bytes->size(), errorNumber, errorText);
        return WriteFileAtomically(fileName, d->plainPieces(), errorNumber, errorText);
    } catch (const std::bad_alloc&) {
        // Rich text, and plain text under an RTF name, is written from a copy that may not fit.
        return d->fail(ENOMEM, QStringLiteral("There is not enough memory to save the file"), errorNumber, errorText);
    }
}

std::optional<QByteArray> TextArea::Private::serialisedText(const QString& fileName) const {
    const bool rtfName = IsRtfFileName(fileName);
    if (richShown)
        return rtfName ? WriteRtf(*rich->document()) : q->text().toUtf8();
    if (rtfName && fileName != plainRtfName) {
        // Plain text given an RTF name is written as an RTF document of that text.
        QTextDocument document;
        QFont font(fontName);
        font.setPointSizeF(fontSize);
        document.setDefaultFont(font);
        document.setPlainText(q->text());
        return WriteRtf(document);
    }
    return std::nullopt;
}

QByteArray TextArea::bytesToSave(const QString& fileName) const {
    if (auto bytes = d->serialisedText(fileName))
        return *std::move(bytes);
    const QList<QByteArrayView> pieces = d->plainPieces();
    QByteArray bytes;
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    bytes.reserve(size);
    for (const QByteArrayView piece : pieces)
        bytes.append(piece);
    return bytes;
}

bool TextArea::loadStandIn(const QString& standIn, const QString& fileName, int* errorNumber,
                           QString* errorText) {
    d->colourName = fileName;
    const bool loaded = loadFile(standIn, errorNumber, errorText);
    d->colourName.clear();
    if (loaded && !d->plainRtfName.isEmpty())
        d->plainRtfName = fileName;
    return loaded;
}

bool TextArea::isRich() const { return d->richShown; }

TextArea::Encoding TextArea::encoding() const {
    return d->plain->isUtf8() ? Encoding::Utf8 : Encoding::SingleByte;
}

void TextArea::setConversionQuestion(std::function<bool(const QString& character)> question) {
    d->plain->setConversionQuestion(std::move(question));
}

void TextArea::setReadOnly(bool readOnly) {
    d->readOnly = readOnly;
    d->applyReadOnly();
}

bool TextArea::isReadOnly() const { return d->readOnly || d->loading || d->saving || d->brokenLongest > 0; }

QString TextArea::text() const {
    if (d->richShown)
        return d->rich->toPlainText();
    const qint64 skip = d->bomLength();
    return d->plain->decode(d->plain->bytes() + skip, d->plain->byteLength() - skip);
}

void TextArea::setText(const QString& text) {
    d->settleSave();
    d->dropLoad();
    d->endBrokenView();
    if (d->richShown) {
        QTextCursor cursor(d->rich->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        d->rich->moveCursor(QTextCursor::Start);
        return;
    }
    const auto bytes = d->plain->encodeForInsert(text);
    if (!bytes)
        return;
    // The file's byte-order mark stays: text() leaves it out, so new text comes without.
    const qint64 keep = text.startsWith(QChar(0xFEFF)) ? 0 : d->bomLength();
    d->plain->replaceRange(keep, d->plain->byteLength() - keep, *bytes);
    d->plain->sci(QsciScintillaBase::SCI_GOTOPOS, 0);
    d->plain->flushEdited();
    d->plain->noteSelection();
}

void TextArea::appendText(const QString& text) {
    d->settleSave();
    d->dropLoad();
    if (d->richShown) {
        QTextCursor cursor(d->rich->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        return;
    }
    const auto bytes = d->plain->encodeForInsert(text);
    if (bytes)
        d->plain->appendBytes(*bytes);
    d->plain->flushEdited();
}

qint64 TextArea::length() const {
    if (d->richShown)
        return d->rich->document()->characterCount() - 1;
    return d->plain->byteLength();
}

qint64 TextArea::selStart() const {
    if (d->richShown)
        return d->rich->textCursor().selectionStart();
    return d->plain->sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

qint64 TextArea::selLength() const {
    if (d->richShown) {
        const QTextCursor cursor = d->rich->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    return d->plain->sci(QsciScintillaBase::SCI_GETSELECTIONEND) -
           d->plain->sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

void TextArea::setSelection(qint64 start, qint64 length) {
    const qint64 total = this->length();
    start = std::clamp<qint64>(start, 0, total);
    qint64 end = std::clamp<qint64>(start + std::max<qint64>(length, 0), start, total);
    if (d->richShown) {
        QTextCursor cursor = d->rich->textCursor();
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        d->rich->setTextCursor(cursor);
        return;
    }
    start = d->snapToCharacter(start, false);
    end = d->snapToCharacter(end, true);
    d->plain->sci(QsciScintillaBase::SCI_SETSEL, start, end);
    d->plain->noteSelection();
}

QString TextArea::selText() const {
    if (d->richShown)
        return PlainBreaks(d->rich->textCursor().selectedText());
    const QByteArray bytes = d->plain->byteRange(selStart(), selLength());
    return d->plain->decode(bytes.constData(), bytes.size());
}

void TextArea::replaceSelection(const QString& text) {
    d->settleSave();
    d->dropLoad();
    if (d->richShown) {
        QTextCursor cursor = d->rich->textCursor();
        cursor.insertText(text);
        d->rich->setTextCursor(cursor);
        return;
    }
    d->plain->keepOffMark();
    // Encoding first: a conversion to UTF-8 moves the selection's byte offsets.
    const auto bytes = d->plain->encodeForInsert(text);
    if (!bytes)
        return;
    const qint64 start = selStart();
    d->plain->replaceRange(start, selLength(), *bytes);
    d->plain->sci(QsciScintillaBase::SCI_GOTOPOS, start + bytes->size());
    d->plain->flushEdited();
    d->plain->noteSelection();
}

namespace {

// The UTF-8 offsets of single-byte offsets, for ranges found before the document became UTF-8.
std::vector<TextRange> RangesInUtf8(const char* bytes, const std::vector<TextRange>& ranges) {
    std::vector<TextRange> moved;
    moved.reserve(ranges.size());
    qint64 at = 0;
    qint64 grown = 0;
    const auto grow = [&](qint64 to) {
        for (; at < to; ++at)
            grown += Windows1252Utf8Length(static_cast<std::uint8_t>(bytes[at])) - 1;
    };
    for (const TextRange& range : ranges) {
        grow(range.position);
        const qint64 start = range.position + grown;
        grow(range.position + range.length);
        moved.push_back({start, range.position + range.length + grown - start});
    }
    return moved;
}

}  // namespace

qint64 TextArea::replaceRanges(const std::vector<TextRange>& ranges, const QString& text) {
    return replaceRanges(ranges, QStringList{text});
}

qint64 TextArea::replaceRanges(const std::vector<TextRange>& ranges, const QStringList& texts) {
    if (ranges.empty() || texts.isEmpty())
        return -1;
    const bool one = texts.size() == 1;
    if (!one && std::size_t(texts.size()) != ranges.size())
        return -1;
    const auto textOf = [&](std::size_t i) -> const QString& { return one ? texts.front() : texts[qsizetype(i)]; };
    d->settleSave();
    d->dropLoad();
    if (d->richShown) {
        // Back to front, so the positions still ahead stay right; each replacement takes the
        // formatting of the text it replaces.
        QTextCursor cursor(d->rich->document());
        cursor.beginEditBlock();
        for (std::size_t i = ranges.size(); i-- > 0;) {
            cursor.setPosition(static_cast<int>(ranges[i].position));
            cursor.setPosition(static_cast<int>(ranges[i].position + ranges[i].length), QTextCursor::KeepAnchor);
            cursor.insertText(textOf(i));
        }
        cursor.endEditBlock();
        qint64 caret = ranges.back().position + textOf(ranges.size() - 1).size();
        for (std::size_t i = 0; i + 1 < ranges.size(); ++i)
            caret += textOf(i).size() - ranges[i].length;
        QTextCursor shown = d->rich->textCursor();
        shown.setPosition(static_cast<int>(caret));
        d->rich->setTextCursor(shown);
        return caret;
    }
    d->plain->keepOffMark();
    const bool wasUtf8 = d->plain->isUtf8();
    // All the new text at once decides whether a single-byte document must become UTF-8.
    const QString all = one ? texts.front() : texts.join(QString());
    std::vector<TextRange> moved;
    QByteArray single;
    if (!wasUtf8 && !EncodeWindows1252(all, &single))
        moved = RangesInUtf8(d->plain->bytes(), ranges);  // the document is about to become UTF-8
    if (!d->plain->encodeForInsert(all))
        return -1;
    const std::vector<TextRange>& at = d->plain->isUtf8() && !wasUtf8 ? moved : ranges;
    std::vector<QByteArray> bytes;
    for (const QString& text : texts)
        bytes.push_back(*d->plain->encodeForInsert(text));  // fits now: no question is asked
    // Each occurrence is replaced where it is, front to back, inside one undo step: the
    // editor moves its gap along once instead of copying the whole span.
    qint64 shift = 0;
    d->plain->sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const QByteArray& with = bytes[one ? 0 : i];
        d->plain->replaceRange(at[i].position + shift, at[i].length, with);
        shift += with.size() - at[i].length;
    }
    d->plain->sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    const qint64 caret = at.back().position + at.back().length + shift;
    d->plain->sci(QsciScintillaBase::SCI_GOTOPOS, caret);
    d->plain->flushEdited();
    d->plain->noteSelection();
    return caret;
}

int TextArea::lineFromPosition(qint64 position) const {
    position = std::clamp<qint64>(position, 0, length());
    if (d->richShown) {
        QTextDocument* document = d->rich->document();
        document->documentLayout()->documentSize();  // lays the text out when it is not yet
        const QTextBlock target = document->findBlock(static_cast<int>(position));
        int line = 0;
        for (QTextBlock block = document->begin(); block.isValid() && block != target; block = block.next())
            line += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        if (target.isValid() && target.layout() && target.layout()->lineCount() > 0) {
            const QTextLine inBlock =
                target.layout()->lineForTextPosition(static_cast<int>(position) - target.position());
            if (inBlock.isValid())
                line += inBlock.lineNumber();
        }
        return line;
    }
    PlainEditor* plain = d->plain;
    const qint64 docLine = plain->sci(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    if (!d->wrap)
        return static_cast<int>(docLine);
    // Wrapped lines count: the display line where the document line starts, plus the
    // sub-line of the position within it, as far as the editor has wrapped the text.
    const qint64 display = plain->sci(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, docLine);
    const qint64 lineStart = plain->sci(QsciScintillaBase::SCI_POSITIONFROMLINE, docLine);
    const qint64 height = plain->sci(QsciScintillaBase::SCI_TEXTHEIGHT, docLine);
    const qint64 dy = plain->sci(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position) -
                      plain->sci(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, lineStart);
    return static_cast<int>(display + (height > 0 ? dy / height : 0));
}

qint64 TextArea::positionFromLine(qint64 line) const {
    if (line < 0)
        return 0;
    if (d->richShown) {
        const int number = static_cast<int>(std::min<qint64>(line, std::numeric_limits<int>::max()));
        const QTextBlock block = d->rich->document()->findBlockByNumber(number);
        return block.isValid() ? block.position() : length();
    }
    const qint64 lines = d->plain->sci(QsciScintillaBase::SCI_GETLINECOUNT);
    if (line >= lines)
        return length();
    return d->plain->sci(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

QString TextArea::characterAt(qint64 position) const {
    if (position < 0 || position >= length())
        return QString();
    if (d->richShown) {
        QTextDocument* document = d->rich->document();
        const QChar c = document->characterAt(static_cast<int>(position));
        if (c.isHighSurrogate())
            return QString(c) + document->characterAt(static_cast<int>(position) + 1);
        return PlainBreaks(QString(c));
    }
    const QByteArray first = d->plain->byteRange(position, 1);
    const int size = d->plain->isUtf8() ? Utf8SequenceLength(static_cast<std::uint8_t>(first[0])) : 1;
    const QByteArray bytes = size == 1 ? first : d->plain->byteRange(position, size);
    return d->plain->decode(bytes.constData(), bytes.size());
}

qint64 TextArea::textLineFromPosition(qint64 position) const {
    position = std::clamp<qint64>(position, 0, length());
    if (d->richShown)
        return d->rich->document()->findBlock(static_cast<int>(position)).blockNumber();
    return d->plain->sci(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
}

void TextArea::showLineAtTop(qint64 line) {
    line = std::max<qint64>(line, 0);
    if (d->richShown) {
        QTextDocument* document = d->rich->document();
        QTextBlock block = document->findBlockByNumber(static_cast<int>(std::min<qint64>(line, document->blockCount() - 1)));
        const qreal top = document->documentLayout()->blockBoundingRect(block).top();
        d->rich->verticalScrollBar()->setValue(qRound(top));
        return;
    }
    PlainEditor* plain = d->plain;
    line = std::min<qint64>(line, plain->sci(QsciScintillaBase::SCI_GETLINECOUNT) - 1);
    // With wrapping on, a line of the text may take several rows: its first row goes up.
    plain->sci(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, plain->sci(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line));
}

qint64 TextArea::firstVisibleLine() const {
    if (d->richShown) {
        QTextDocument* document = d->rich->document();
        const int position = document->documentLayout()->hitTest(
            QPointF(0, d->rich->verticalScrollBar()->value() + 1), Qt::FuzzyHit);
        return document->findBlock(std::max(position, 0)).blockNumber();
    }
    return d->plain->sci(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                         d->plain->sci(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
}

qint64 TextArea::find(const QString& text, qint64 start, qint64 end, int options, QString* problem) {
    SearchableCopy richText;
    const SearchableText view = searchableText(richText);
    const TextFinder finder(text, options, view.units);
    const TextRange found = finder.find(view, start, end);
    if (problem)
        *problem = finder.problem();
    if (!found.found())
        return -1;
    setSelection(found.position, found.length);
    return found.position;
}

SearchableText TextArea::searchableText(SearchableCopy& richCopy) const {
    if (d->richShown) {
        richCopy.units = SearchableText::Units::Utf16;
        richCopy.utf16 = d->rich->document()->toRawText();
        return richCopy.view();
    }
    SearchableText view;
    view.units = d->plain->isUtf8() ? SearchableText::Units::Utf8 : SearchableText::Units::SingleByte;
    view.bytes = d->plain->bytes();
    view.size = d->plain->byteLength();
    return view;
}

SearchableCopy TextArea::searchableCopy() const {
    SearchableCopy copy;
    if (d->richShown) {
        copy.units = SearchableText::Units::Utf16;
        copy.utf16 = d->rich->document()->toRawText();
        return copy;
    }
    copy.units = d->plain->isUtf8() ? SearchableText::Units::Utf8 : SearchableText::Units::SingleByte;
    copy.bytes = QByteArray(d->plain->bytes(), d->plain->byteLength());
    return copy;
}

namespace {
// The plain editor's indicator for find-all marks: the text itself takes the colour.
constexpr int MarkIndicator = 9;
}  // namespace

void TextArea::addHighlights(const std::vector<TextRange>& ranges, const QColor& color) {
    if (d->richShown) {
        QTextCharFormat format;
        format.setForeground(color);
        for (const TextRange& range : ranges) {
            QTextCursor cursor(d->rich->document());
            cursor.setPosition(static_cast<int>(range.position));
            cursor.setPosition(static_cast<int>(range.position + range.length), QTextCursor::KeepAnchor);
            d->richMarks.append({cursor, format});
        }
        d->rich->setExtraSelections(d->richMarks);
        return;
    }
    PlainEditor* plain = d->plain;
    plain->sci(QsciScintillaBase::SCI_INDICSETSTYLE, MarkIndicator, QsciScintillaBase::INDIC_TEXTFORE);
    plain->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, MarkIndicator, color);
    plain->sci(QsciScintillaBase::SCI_SETINDICATORCURRENT, MarkIndicator);
    const qint64 total = plain->byteLength();
    for (const TextRange& range : ranges) {
        if (range.position + range.length <= total)
            plain->sci(QsciScintillaBase::SCI_INDICATORFILLRANGE, range.position, range.length);
    }
}

void TextArea::removeHighlights(qint64 start, qint64 length) {
    if (length <= 0)
        return;
    if (d->richShown) {
        const qint64 end = start + length;
        const qsizetype before = d->richMarks.size();
        d->richMarks.removeIf([start, end](const QTextEdit::ExtraSelection& mark) {
            return mark.cursor.selectionStart() < end && mark.cursor.selectionEnd() > start;
        });
        if (d->richMarks.size() != before)
            d->rich->setExtraSelections(d->richMarks);
        return;
    }
    d->plain->sci(QsciScintillaBase::SCI_SETINDICATORCURRENT, MarkIndicator);
    d->plain->sci(QsciScintillaBase::SCI_INDICATORCLEARRANGE, start, length);
}

bool TextArea::isHighlighted(qint64 position) const {
    if (d->richShown) {
        return std::any_of(d->richMarks.begin(), d->richMarks.end(), [position](const QTextEdit::ExtraSelection& mark) {
            return mark.cursor.selectionStart() <= position && position < mark.cursor.selectionEnd();
        });
    }
    return d->plain->sci(QsciScintillaBase::SCI_INDICATORVALUEAT, MarkIndicator, position) != 0;
}

QString TextArea::fontName() const { return d->fontName; }

void TextArea::setSyntaxColours(bool on) {
    d->syntaxOn = on;
    d->showColours();
}

bool TextArea::syntaxColours() const { return d->syntaxOn; }

SyntaxLanguage TextArea::syntaxLanguage() const { return d->shownLanguage; }

void TextArea::setSyntaxSizeLimit(qint64 bytes) { d->syntaxLimit = bytes; }

void TextArea::setFontName(const QString& name) {
    d->fontName = name;
    d->applyStyle();
}

double TextArea::fontSize() const { return d->fontSize; }

void TextArea::setFontSize(double points) {
    if (points <= 0)
        return;
    // The editor keeps sizes in hundredths of a point.
    d->fontSize = qRound(points * 100) / 100.0;
    d->applyStyle();
}

bool TextArea::fontBold() const { return d->bold; }

void TextArea::setFontBold(bool bold) {
    d->bold = bold;
    d->applyStyle();
}

bool TextArea::fontItalic() const { return d->italic; }

void TextArea::setFontItalic(bool italic) {
    d->italic = italic;
    d->applyStyle();
}

QColor TextArea::backColor() const { return d->back; }

void TextArea::setBackColor(const QColor& color) {
    d->back = color;
    d->applyStyle();
}

void TextArea::setWordWrap(bool wrap) {
    d->wrap = wrap;
    d->plain->sci(QsciScintillaBase::SCI_SETWRAPMODE,
                  wrap ? QsciScintillaBase::SC_WRAP_WORD : QsciScintillaBase::SC_WRAP_NONE);
    if (d->rich)
        d->rich->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TextArea::wordWrap() const { return d->wrap; }

void TextArea::undo() {
    if (isReadOnly())
        return;
    if (d->richShown)
        d->rich->undo();
    else
        d->plain->command(QsciScintillaBase::SCI_UNDO);
}

void TextArea::cut() {
    if (isReadOnly())
        return;
    if (d->richShown)
        d->rich->cut();
    else
        d->plain->command(QsciScintillaBase::SCI_CUT);
}

void TextArea::copy() {
    if (d->richShown)
        d->rich->copy();
    else
        d->plain->sci(QsciScintillaBase::SCI_COPY);
}

void TextArea::paste() {
    if (isReadOnly())
        return;
    if (d->richShown)
        d->rich->paste();
    else
        d->plain->command(QsciScintillaBase::SCI_PASTE);
}

QWidget* TextArea::editor() const {
    if (d->richShown)
        return d->rich;
    return d->plain;
}

// Files may be dropped on a read-only area to be shown; text may not.
void TextArea::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || (event->mimeData()->hasText() && !isReadOnly()))
        event->acceptProposedAction();
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() || (event->mimeData()->hasText() && !isReadOnly()))
        event->acceptProposedAction();
}

void TextArea::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    QStringList files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // A copy, never a move: text dragged out of the editor itself stays where it was.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!files.isEmpty())
        emit filesDropped(files);
    else if (mime->hasText() && !isReadOnly())
        emit textDropped(mime->text());
}

}  // namespace mirel
