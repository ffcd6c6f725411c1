/*
 * Drives TextArea the way a user and the program do. Files are loaded and saved, and keys,
 * input-method events, drops and mouse presses are sent straight to its editor widget; the bytes
 * written back are then compared with the bytes read. Most tests share one fixture that owns a
 * temporary directory and a single area, so each case loads before it edits and writes only under
 * the temporary path, never into the fixture folder. The groups cover byte fidelity across
 * encodings, turning a single-byte document into UTF-8, saving through links and into failures,
 * read-only mode, signals, byte positions against character positions, rich text, and loads and
 * saves that run in the background.
 */
#include <Qsci/qsciscintillabase.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/resource.h>

#include "document/DocumentLogic.h"
#include "document/TextArea.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// Gives the path of a fixture in the text folder under MIREL_FIXTURES. Tests read these files but
// copy them before they write.
QString Fixture(const QString& name) { return QStringLiteral(MIREL_FIXTURES "/text/") + name; }

// qobject_cast gives null when the editor widget is of another class, so a caller that may face
// rich text must check the result first.
QsciScintillaBase* Scintilla(TextArea& area) { return qobject_cast<QsciScintillaBase*>(area.editor()); }

// A key as the window system delivers it: `text` is what the key types.
void Type(TextArea& area, const QString& text, int key = Qt::Key_unknown) {
    // Sending a press and then a release copies a real keystroke. A key with no text, such as
    // Delete, Backspace or an arrow, passes an empty string and only its key code.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(area.editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(area.editor(), &release);
}

void Press(TextArea& area, int key, Qt::KeyboardModifiers modifiers) {
    // Only the press is sent, with no text, so shortcuts such as Ctrl+V, Ctrl+Y, Ctrl+T and
    // Ctrl+Home act and nothing is typed.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(area.editor(), &press);
}

void Settle() {
    // Several passes of the event loop let queued signals and deferred layout run before a test
    // counts emissions or reads wrapped lines; work posted during one pass runs in the next.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Counts a signal's emissions without the test library.
template <typename Signal>
struct Counter {
    // The area is the context object, so the connection lasts as long as the area. The lambda
    // holds this, so the Counter must outlive every emission it counts; tests set count back to
    // zero by hand between cases.
    Counter(TextArea& area, Signal signal) { QObject::connect(&area, signal, &area, [this] { ++count; }); }
    int count = 0;
};

// Answers the question before a conversion to UTF-8 and remembers what it was asked.
struct ConversionAnswer {
    // Becomes the area's conversion question. Each time the area would turn a single-byte document
    // into UTF-8 it calls this with the character that forces the change; the character is
    // recorded and convert is returned. The lambda keeps this, so the object must stay alive and
    // in place while the area may ask.
    ConversionAnswer(TextArea& area, bool convert) : convert(convert) {
        area.setConversionQuestion([this](const QString& character) {
            asked << character;
            return this->convert;
        });
    }
    // Read at each question, so a test may change the answer between edits.
    bool convert;
    QStringList asked;
};

// Ways a character comes into the text at the selection.
struct Way {
    const char* name;
    // Puts text at the current selection through one route; the routes differ in which part of the
    // area sees the text first.
    std::function<void(TextArea&, const QString&)> insert;
};

// The five routes into the text, each expected to give the same result: a key event, a committed
// input-method string, paste() from the clipboard, Ctrl+V, and replaceSelection. Tests loop over
// all of them, so a change in how one route reaches the document must keep its result equal to the
// others.
const Way InsertWays[] = {
    {"typed", [](TextArea& area, const QString& text) { Type(area, text); }},
    {"input method",
     [](TextArea& area, const QString& text) {
         // A commit with no preedit, as an input method sends when a composition ends.
         QInputMethodEvent event;
         event.setCommitString(text);
         QApplication::sendEvent(area.editor(), &event);
     }},
    {"pasted",
     [](TextArea& area, const QString& text) {
         // The system clipboard is shared by the whole process, so it is set right before each
         // paste.
         QApplication::clipboard()->setText(text);
         area.paste();
     }},
    {"pasted with a key",
     [](TextArea& area, const QString& text) {
         QApplication::clipboard()->setText(text);
         Press(area, Qt::Key_V, Qt::ControlModifier);
     }},
    {"replaceSelection", [](TextArea& area, const QString& text) { area.replaceSelection(text); }},
};

class TextAreaTest : public ::testing::Test {
protected:
    // Without the directory every path() below would point nowhere, so the test stops here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A copy of a fixture in the temporary directory.
    QString copyOf(const QString& fixture, const QString& name = {}) {
        // With no name the copy keeps the fixture's name; a name with a folder, such as
        // gone/file.txt, needs that folder to exist first.
        const QString target = path(name.isEmpty() ? fixture : name);
        WriteBytes(target, ReadBytes(Fixture(fixture)));
        return target;
    }

    QTemporaryDir m_dir;
    TextArea m_area;
};

// ---- Byte fidelity -------------------------------------------------------------------

struct FixtureKind {
    // The fixture file name; its encoding below is the one the area must report after loading it.
    const char* file;
    TextArea::Encoding encoding;
};

// Runs once for each FixtureKind listed below.
class RoundTripTest : public TextAreaTest, public ::testing::WithParamInterface<FixtureKind> {};

TEST_P(RoundTripTest, SavingAnUneditedFileWritesTheSameBytes) {
    const QString source = Fixture(QString::fromLatin1(GetParam().file));
    const QByteArray original = ReadBytes(source);
    // loadFile is the synchronous load; a fixture file must never come out as rich text here.
    ASSERT_TRUE(m_area.loadFile(source));
    EXPECT_FALSE(m_area.isRich());
    EXPECT_EQ(m_area.encoding(), GetParam().encoding);
    // length() counts bytes, so an unedited load must hold every byte of the file, line ends, NUL
    // bytes and all.
    EXPECT_EQ(m_area.length(), original.size());

    const QString copy = path(QStringLiteral("copy.txt"));
    ASSERT_TRUE(m_area.saveFile(copy));
    EXPECT_EQ(ReadBytes(copy), original);
    // Back onto the file itself.
    const QString self = copyOf(QString::fromLatin1(GetParam().file));
    // Saving onto the very file that was loaded must give the same bytes as saving to a new name;
    // the copy keeps the fixture folder as it is.
    ASSERT_TRUE(m_area.loadFile(self));
    ASSERT_TRUE(m_area.saveFile(self));
    EXPECT_EQ(ReadBytes(self), original);
}

// The fixtures cover each kind of line end, Windows-1252 text with defined and undefined codes,
// UTF-8 with and without a mark, NUL bytes, an empty file and a missing final break. The overlong,
// surrogate and truncated files must load as SingleByte, the encoding used when the bytes do not
// pass as UTF-8. not-rtf.RTF must stay plain despite its extension.
INSTANTIATE_TEST_SUITE_P(
    FixtureKinds, RoundTripTest,
    ::testing::Values(FixtureKind{"crlf.txt", TextArea::Encoding::Utf8}, FixtureKind{"lf.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"cr.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"mixed-ends.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"latin1-crlf.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"cp1252.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"cp1252-undefined.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"utf8.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"utf8-bom.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"nul.bin", TextArea::Encoding::SingleByte},
                      FixtureKind{"utf8-nul.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"empty.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"no-final-break.txt", TextArea::Encoding::Utf8},
                      FixtureKind{"overlong.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"surrogate.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"truncated.txt", TextArea::Encoding::SingleByte},
                      FixtureKind{"not-rtf.RTF", TextArea::Encoding::SingleByte}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.file);
        // Test names take only letters, digits and underscores, so every other character becomes
        // an underscore: cp1252-undefined.txt runs as cp1252_undefined_txt.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// Big files arrive in blocks: a byte that is not UTF-8 deep inside still makes the whole
// document single-byte, with every byte and line where it was.
TEST_F(TextAreaTest, LateNonUtf8ByteInABigFile) {
    QByteArray bytes;
    // Lines are added until the text passes 9 MiB, large enough to be read in several blocks.
    for (int line = 0; bytes.size() < 9 * 1024 * 1024; ++line)
        bytes += "line " + QByteArray::number(line) + " of a log that goes on and on\r\n";
    // Counted before the insert, which adds no line break. lineFromPosition is zero-based, so with
    // N line ends the position at the very end lies on line N.
    const qsizetype lines = bytes.count('\n');
    // The four inserted bytes start ten bytes before the old end, and the accented one is the
    // fourth: for an old size of N it lands at N - 10 + 3 = N - 7.
    const qsizetype accent = bytes.size() - 10 + 3;
    bytes.insert(bytes.size() - 10, "caf\xE9");
    const QString file = path(QStringLiteral("big.log"));
    WriteBytes(file, bytes);
    ASSERT_TRUE(m_area.loadFile(file));
    // The one late byte makes the whole document single-byte, though every earlier block passed as
    // UTF-8.
    EXPECT_EQ(m_area.encoding(), TextArea::Encoding::SingleByte);
    EXPECT_EQ(m_area.length(), bytes.size());
    EXPECT_EQ(m_area.lineFromPosition(m_area.length()), lines);
    // characterAt reads the byte as Windows-1252.
    EXPECT_EQ(m_area.characterAt(accent), QStringLiteral("\u00E9"));
    ASSERT_TRUE(m_area.saveFile(file));
    EXPECT_EQ(ReadBytes(file), bytes);
}

// text() must give each fixture as a decoded QString. In cp1252-undefined.txt the codes that
// Windows-1252 leaves undefined come out as the control characters of the same number.
TEST_F(TextAreaTest, TextIsDecodedFromTheFilesEncoding) {
    struct Case {
        const char* file;
        QString text;
    } cases[] = {
        {"cp1252.txt", QStringLiteral("\u201CQuoted\u201D \u20AC 5 \u2013 \u2026 \u0160\u0178\r\n")},
        {"cp1252-undefined.txt", QStringLiteral("\u0081\u008D\u008F\u0090\u009D and \u00FF\n")},
        {"utf8.txt", QStringLiteral("Gr\u00FC\u00DFe \u2014 \u2713 \U0001F600 \u0416\n")},
        // The byte-order mark marks the encoding; it is not part of the text.
        {"utf8-bom.txt", QStringLiteral("Byte order mark \u00E9\r\n")},
    };
    for (const Case& c : cases) {
        // ASSERT stops at the first file that fails to load, since its text would be meaningless.
        ASSERT_TRUE(m_area.loadFile(Fixture(QString::fromLatin1(c.file)))) << c.file;
        EXPECT_EQ(m_area.text(), c.text) << c.file;
    }
}

TEST_F(TextAreaTest, TypingChangesOnlyTheTouchedBytes) {
    // at is a byte offset, typed and key make the key event, and inserted is the bytes the file
    // must gain at that offset.
    struct Case {
        const char* file;
        qint64 at;
        QString typed;
        int key;
        QByteArray inserted;
    } cases[] = {
        {"latin1-crlf.txt", 9, QStringLiteral("x"), Qt::Key_X, "x"},
        {"latin1-crlf.txt", 3, QStringLiteral("\u00E8"), Qt::Key_Egrave, "\xE8"},
        {"cp1252.txt", 1, QStringLiteral("\u20AC"), Qt::Key_unknown, "\x80"},
        {"utf8.txt", 4, QStringLiteral("\u00E9"), Qt::Key_Eacute, "\xC3\xA9"},
        // Enter types the line end the file starts with.
        {"crlf.txt", 5, QStringLiteral("\r"), Qt::Key_Return, "\r\n"},
        {"lf.txt", 5, QStringLiteral("\r"), Qt::Key_Return, "\n"},
        {"cr.txt", 5, QStringLiteral("\r"), Qt::Key_Return, "\r"},
        {"empty.txt", 0, QStringLiteral("\r"), Qt::Key_Return, "\n"},
    };
    for (const Case& c : cases) {
        // Each case works on a fresh copy, so earlier saves never change the bytes the next case
        // expects.
        const QString file = copyOf(QString::fromLatin1(c.file));
        QByteArray expected = ReadBytes(file);
        ASSERT_TRUE(m_area.loadFile(file));
        const TextArea::Encoding before = m_area.encoding();
        // A selection of length zero places the caret at at.
        m_area.setSelection(c.at, 0);
        Type(m_area, c.typed, c.key);
        ASSERT_TRUE(m_area.saveFile(file));
        // The expected file is the loaded bytes with inserted spliced in, so a change to any other
        // byte fails the comparison.
        expected.insert(c.at, c.inserted);
        EXPECT_EQ(ReadBytes(file), expected) << c.file;
        EXPECT_EQ(m_area.encoding(), before) << c.file;
        // The caret ends after the inserted bytes: 4 + 2 = 6 for é in UTF-8, and 5 + 2 = 7 for
        // Enter in crlf.txt.
        EXPECT_EQ(m_area.selStart(), c.at + c.inserted.size()) << c.file;
    }
}

TEST_F(TextAreaTest, UndoTakesTheEditBackToTheLoadedBytes) {
    const QByteArray original = ReadBytes(Fixture(QStringLiteral("latin1-crlf.txt")));
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("latin1-crlf.txt"))));
    m_area.setSelection(4, 0);
    Type(m_area, QStringLiteral("z"), Qt::Key_Z);
    // One undo must give back exactly the loaded text.
    m_area.undo();
    EXPECT_EQ(m_area.text(), QString::fromLatin1(original));
    // The load itself cannot be undone.
    m_area.undo();
    EXPECT_EQ(m_area.length(), original.size());
}

// ---- A character the single-byte document cannot hold --------------------------------

// "Café crème\r\n..." with é at byte 3: a non-Latin character typed at byte 5, after an
// edit made while the document was single-byte.
TEST_F(TextAreaTest, ForeignCharacterTurnsASingleByteDocumentIntoUtf8WhenAgreed) {
    const QString file = copyOf(QStringLiteral("latin1-crlf.txt"));
    const QByteArray original = ReadBytes(file);
    const QString saved = path(QStringLiteral("saved.txt"));
    // Every question in this test is answered yes.
    ConversionAnswer answer(m_area, true);
    for (const Way& way : InsertWays) {
        // Cleared on each pass so the check below sees only the question this way raised.
        answer.asked.clear();
        ASSERT_TRUE(m_area.loadFile(file));
        ASSERT_EQ(m_area.encoding(), TextArea::Encoding::SingleByte);
        m_area.setSelection(0, 0);
        // The q is the earlier edit, made while the document is still single-byte.
        Type(m_area, QStringLiteral("q"), Qt::Key_Q);
        // After the q, byte 6 follows q, C, a, f, the one-byte é and the space.
        m_area.setSelection(6, 0);
        way.insert(m_area, QStringLiteral("\u0416"));
        // Asked exactly once, and only about the character that does not fit.
        EXPECT_EQ(answer.asked, QStringList{QStringLiteral("\u0416")}) << way.name;
        EXPECT_EQ(m_area.encoding(), TextArea::Encoding::Utf8) << way.name;
        // The caret stays after the new character: é grew by one byte, Ж takes two.
        EXPECT_EQ(m_area.selStart(), 6 + 1 + 2) << way.name;
        ASSERT_TRUE(m_area.saveFile(saved));
        // The expected file is the original read as Latin-1, with q in front and Ж at character 6,
        // then encoded as UTF-8, so the é too becomes two bytes.
        QString expected = QStringLiteral("q") + QString::fromLatin1(original);
        expected.insert(6, QChar(0x416));
        const QByteArray converted = expected.toUtf8();
        EXPECT_EQ(ReadBytes(saved), converted) << way.name;

        // Undo takes the conversion back with the edit, then the edit before it.
        m_area.undo();
        EXPECT_EQ(m_area.encoding(), TextArea::Encoding::SingleByte) << way.name;
        ASSERT_TRUE(m_area.saveFile(saved));
        EXPECT_EQ(ReadBytes(saved), "q" + original) << way.name;
        // The second undo removes the q, so the file and text are as loaded.
        m_area.undo();
        ASSERT_TRUE(m_area.saveFile(saved));
        EXPECT_EQ(ReadBytes(saved), original) << way.name;
        EXPECT_EQ(m_area.text(), QString::fromLatin1(original)) << way.name;
        // And redo brings both back.
        Press(m_area, Qt::Key_Y, Qt::ControlModifier);
        Press(m_area, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(m_area.encoding(), TextArea::Encoding::Utf8) << way.name;
        ASSERT_TRUE(m_area.saveFile(saved));
        EXPECT_EQ(ReadBytes(saved), converted) << way.name;
    }
    // The question names the whole character, outside the Basic Multilingual Plane too.
    ASSERT_TRUE(m_area.loadFile(file));
    answer.asked.clear();
    // € fits Windows-1252 and raises no question; the emoji is a surrogate pair in QString and
    // must be asked about whole, not as half a pair.
    m_area.replaceSelection(QStringLiteral("\u20AC\U0001F600"));
    EXPECT_EQ(answer.asked, QStringList{QStringLiteral("\U0001F600")});
}

TEST_F(TextAreaTest, RefusedConversionKeepsTheBytes) {
    struct Case {
        const char* name;
        const char* file;
        std::optional<bool> answer;  // no question when empty
        // Whether the question must have been put, once for each edit.
        bool asked;
    } cases[] = {
        {"no question", "latin1-crlf.txt", std::nullopt, false},
        {"declined", "latin1-crlf.txt", false, true},
        // A file with NUL bytes is binary: its bytes stay, unasked.
        {"NUL bytes", "nul.bin", true, false},
    };
    // setText and appendText are the area's own commands rather than editor input, so they join
    // the five insert ways for this test.
    const Way commands[] = {
        {"setText", [](TextArea& area, const QString& text) { area.setText(text); }},
        {"appendText", [](TextArea& area, const QString& text) { area.appendText(text); }},
    };
    QList<Way> ways(std::begin(InsertWays), std::end(InsertWays));
    ways << commands[0] << commands[1];
    // Counts editRefused over all cases; set back to zero before each edit.
    Counter refusals(m_area, &TextArea::editRefused);
    for (const Case& c : cases) {
        std::optional<ConversionAnswer> answer;
        if (c.answer)
            answer.emplace(m_area, *c.answer);
        else
            m_area.setConversionQuestion({});
        const QString file = copyOf(QString::fromLatin1(c.file));
        const QByteArray original = ReadBytes(file);
        for (const Way& way : ways) {
            ASSERT_TRUE(m_area.loadFile(file));
            refusals.count = 0;
            // A selection that the dropped edit would have replaced.
            m_area.setSelection(5, 2);
            way.insert(m_area, QStringLiteral("\u0416"));
            // Every way must keep the encoding, length and bytes as loaded and emit editRefused
            // exactly once.
            EXPECT_EQ(m_area.encoding(), TextArea::Encoding::SingleByte) << c.name << " " << way.name;
            EXPECT_EQ(refusals.count, 1) << c.name << " " << way.name;
            EXPECT_EQ(m_area.length(), original.size()) << c.name << " " << way.name;
            ASSERT_TRUE(m_area.saveFile(file));
            EXPECT_EQ(ReadBytes(file), original) << c.name << " " << way.name;
            // For nul.bin the answer would be yes, yet asked stays empty, since the document is
            // binary and no conversion is offered.
            if (answer)
                EXPECT_EQ(answer->asked.size(), c.asked ? 1 : 0) << c.name << " " << way.name;
            if (answer)
                answer->asked.clear();
        }
    }

    // A composition of the input method is asked about once, then dropped to its end.
    ConversionAnswer declined(m_area, false);
    // The file is copied again because the loop above saved over its copies.
    const QString file = copyOf(QStringLiteral("latin1-crlf.txt"));
    const QByteArray original = ReadBytes(file);
    ASSERT_TRUE(m_area.loadFile(file));
    // A composition grows to one and then two characters, then an empty preedit arrives with a
    // three-character commit. The question comes with the first preedit only; after it is declined
    // neither later preedit nor the commit reaches the bytes.
    for (const QString& preedit : {QStringLiteral("\u0416"), QStringLiteral("\u0416\u0443"), QString()}) {
        QInputMethodEvent event(preedit, {});
        if (preedit.isEmpty())
            event.setCommitString(QStringLiteral("\u0416\u0443\u043A"));
        // Sent to the editor widget, the same target as real input-method events.
        QApplication::sendEvent(m_area.editor(), &event);
    }
    // Asked once, about the first character only.
    EXPECT_EQ(declined.asked, QStringList{QStringLiteral("\u0416")});
    ASSERT_TRUE(m_area.saveFile(file));
    EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(TextAreaTest, CommandTextThatFitsKeepsTheSingleByteDocument) {
    ConversionAnswer answer(m_area, true);
    // The answer is yes, but nothing below should need it until the last append.
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("cp1252.txt"))));
    // Each character of the new text has a Windows-1252 byte, so setText keeps the document
    // single-byte.
    m_area.setText(QStringLiteral("\u20AC \u201Cx\u201D caf\u00E9"));
    EXPECT_EQ(m_area.encoding(), TextArea::Encoding::SingleByte);
    m_area.appendText(QStringLiteral("\u2026"));
    // The selection covers byte 0, the single byte of €.
    m_area.setSelection(0, 1);
    EXPECT_EQ(m_area.selText(), QStringLiteral("\u20AC"));
    m_area.replaceSelection(QStringLiteral("\u0152"));
    const QString saved = path(QStringLiteral("saved.txt"));
    ASSERT_TRUE(m_area.saveFile(saved));
    // One byte for each character, in the text after Œ replaced €.
    EXPECT_EQ(ReadBytes(saved), QByteArray("\x8C \x93x\x94 caf\xE9\x85"));

    EXPECT_TRUE(answer.asked.isEmpty());
    // The CJK character has no Windows-1252 byte, so this command alone raises the question and,
    // answered yes, turns the document into UTF-8 with the earlier text unchanged.
    m_area.appendText(QStringLiteral(" \u4E2D"));
    EXPECT_EQ(answer.asked, QStringList{QStringLiteral("\u4E2D")});
    EXPECT_EQ(m_area.encoding(), TextArea::Encoding::Utf8);
    EXPECT_EQ(m_area.text(), QStringLiteral("\u0152 \u201Cx\u201D caf\u00E9\u2026 \u4E2D"));
}

TEST_F(TextAreaTest, NewTextKeepsTheByteOrderMark) {
    const QString file = copyOf(QStringLiteral("utf8-bom.txt"));
    ASSERT_TRUE(m_area.loadFile(file));
    // setText replaces the whole text, yet the saved file must again start with the mark read from
    // it.
    m_area.setText(m_area.text().toUpper());
    ASSERT_TRUE(m_area.saveFile(file));
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBF") + QStringLiteral("BYTE ORDER MARK \u00C9\r\n").toUtf8());
}

// "\xEF\xBB\xBF" "Byte order mark é\r\n": the mark is no text, and stays in front.
TEST_F(TextAreaTest, TheByteOrderMarkStaysInFront) {
    const QByteArray mark("\xEF\xBB\xBF");
    const QByteArray text = QStringLiteral("Byte order mark \u00E9\r\n").toUtf8();
    // edit acts on the loaded file; result is what must follow the mark in the saved bytes.
    const struct {
        const char* name;
        std::function<void(TextArea&)> edit;
        QByteArray result;
    } cases[] = {
        {"typed at the start",
         [](TextArea& area) {
             area.setSelection(0, 0);
             Type(area, QStringLiteral("X"), Qt::Key_X);
         },
         "X" + text},
        {"typed after Ctrl+Home",
         [](TextArea& area) {
             Press(area, Qt::Key_Home, Qt::ControlModifier);
             Type(area, QStringLiteral("X"), Qt::Key_X);
         },
         "X" + text},
        {"pasted at the start",
         [](TextArea& area) {
             area.setSelection(0, 0);
             QApplication::clipboard()->setText(QStringLiteral("P"));
             area.paste();
         },
         "P" + text},
        {"replaced at the start",
         [](TextArea& area) {
             area.setSelection(0, 0);
             area.replaceSelection(QStringLiteral("R"));
         },
         "R" + text},
        {"everything selected and typed over",
         [](TextArea& area) {
             // The selection covers the mark's bytes too; typing over it still leaves the mark in
             // the saved file.
             area.setSelection(0, area.length());
             Type(area, QStringLiteral("n"), Qt::Key_N);
         },
         "n"},
        {"Delete at the start", [](TextArea& area) {
             area.setSelection(0, 0);
             // Delete at byte 0 removes the first text character, never a part of the mark.
             Type(area, QString(), Qt::Key_Delete);
         },
         text.mid(1)},
        {"Backspace before the first character",
         [](TextArea& area) {
             // Byte 3 lies just after the mark's three bytes, before the first text character;
             // Backspace there must not cut into the mark, so the file stays as it was.
             area.setSelection(3, 0);
             Type(area, QString(), Qt::Key_Backspace);
         },
         text},
        // The line goes down, the mark with it; saved, it is in front again.
        {"lines swapped",
         [](TextArea& area) {
             area.setSelection(area.length(), 0);
             // Ctrl+T with the caret on the empty last line swaps it with the first line; the
             // saved file starts with the line end, and the mark goes before it, not in the
             // middle.
             Press(area, Qt::Key_T, Qt::ControlModifier);
         },
         "\r\n" + text.chopped(2)},
    };
    const QString file = copyOf(QStringLiteral("utf8-bom.txt"));
    const QByteArray original = ReadBytes(file);
    ASSERT_EQ(original, mark + text);
    for (const auto& c : cases) {
        // The original bytes are written back for each case, since the previous case saved over
        // the same file.
        WriteBytes(file, original);
        ASSERT_TRUE(m_area.loadFile(file));
        c.edit(m_area);
        ASSERT_TRUE(m_area.saveFile(file));
        EXPECT_EQ(ReadBytes(file), mark + c.result) << c.name;
    }
}

TEST_F(TextAreaTest, CopyFromASingleByteDocumentGivesWindows1252Characters) {
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("cp1252.txt"))));
    // Each byte is one character in a single-byte document, so 8 bytes give the quoted word with
    // its curly quotes.
    m_area.setSelection(0, 8);
    m_area.copy();
    // The clipboard gets Unicode characters read as Windows-1252, not the raw bytes.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u201CQuoted\u201D"));
}

// ---- Saving safely ---------------------------------------------------------------------

TEST_F(TextAreaTest, FailedSaveReportsAndLeavesTheOldFileWhole) {
    const QByteArray original = ReadBytes(Fixture(QStringLiteral("crlf.txt")));

    // Into a directory that has vanished since the file was loaded.
    QDir(m_dir.path()).mkdir(QStringLiteral("gone"));
    // A folder inside the temporary folder, so it can be removed after the load without touching
    // the file list of m_dir.
    const QString vanished = copyOf(QStringLiteral("crlf.txt"), QStringLiteral("gone/file.txt"));
    ASSERT_TRUE(m_area.loadFile(vanished));
    // Removing the folder leaves the save nowhere to put its file.
    ASSERT_TRUE(QDir(path(QStringLiteral("gone"))).removeRecursively());
    int number = 0;
    QString reason;
    EXPECT_FALSE(m_area.saveFile(vanished, &number, &reason));
    // saveFile fills in an errno and a reason text when it fails.
    EXPECT_NE(number, 0);
    EXPECT_FALSE(reason.isEmpty());

    // Onto a directory of the file's name.
    const QString directory = path(QStringLiteral("taken.txt"));
    // A folder takes the name the save wants for its file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("taken.txt")));
    number = 0;
    EXPECT_FALSE(m_area.saveFile(directory, &number, &reason));
    // EISDIR, with the C library's text for it.
    EXPECT_EQ(number, EISDIR);
    EXPECT_EQ(reason, QStringLiteral("Is a directory"));
    // The folder must still be a folder, so nothing was renamed over it.
    EXPECT_TRUE(QFileInfo(directory).isDir());

    // Through a link whose directory has vanished: the link stays as it was.
    const QString link = path(QStringLiteral("dangling.txt"));
    // The link points into the removed folder, so its target cannot be written.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone/file.txt")), link));
    EXPECT_FALSE(m_area.saveFile(link));
    // The failed save must not replace the link with a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // Onto a write-protected file.
    if (PermissionsApply()) {
        const QString locked = copyOf(QStringLiteral("crlf.txt"), QStringLiteral("locked.txt"));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
        // The text is changed so that a write that got through would show in the file.
        m_area.setText(QStringLiteral("new text"));
        EXPECT_FALSE(m_area.saveFile(locked, &number, &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(ReadBytes(locked), original);
    }
}

TEST_F(TextAreaTest, SavingThroughALinkUpdatesItsTargetAndKeepsPermissions) {
    const QString target = copyOf(QStringLiteral("lf.txt"), QStringLiteral("target.txt"));
    // An unusual mode, owner read and write plus group read, so a save that made a fresh file with
    // default rights would show.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    const QString link = path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));

    // The file is loaded through the link, and saved through it below.
    ASSERT_TRUE(m_area.loadFile(link));
    m_area.setSelection(0, 0);
    Type(m_area, QStringLiteral("#"));
    ASSERT_TRUE(m_area.saveFile(link));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The link stays a link to the same target, and the target holds the new bytes with its mode
    // kept, so the save wrote through the link rather than replacing it.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(ReadBytes(target), QByteArray("#First line\nSecond line\n"));
    EXPECT_EQ(QFile::permissions(target), permissions);
}

TEST_F(TextAreaTest, UnreadableFilesFailCleanly) {
    struct Case {
        QString file;
        int errorNumber;
    } cases[] = {
        {m_dir.path(), EISDIR},
        {path(QStringLiteral("missing.txt")), ENOENT},
        {path(QStringLiteral("missing.rtf")), ENOENT},
        {QStringLiteral("/dev/null"), EINVAL},
    };
    // Each bad path comes after a good load, so the empty length proves the failed load also
    // cleared the previous file.
    for (const Case& c : cases) {
        ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("crlf.txt"))));
        int number = 0;
        QString reason;
        EXPECT_FALSE(m_area.loadFile(c.file, &number, &reason)) << c.file.toStdString();
        EXPECT_EQ(number, c.errorNumber) << c.file.toStdString();
        EXPECT_FALSE(reason.isEmpty()) << c.file.toStdString();
        EXPECT_EQ(m_area.length(), 0) << c.file.toStdString();
    }
}

// Sparse files: as large as they say, without taking the disk.
TEST_F(TextAreaTest, FilesTooLargeForTheTextAreaAreRefused) {
    const struct {
        const char* name;
        qint64 size;
    } cases[] = {
        {"two.log", qint64(2) * 1024 * 1024 * 1024},
        {"two.rtf", qint64(2) * 1024 * 1024 * 1024},
        {"hundred.log", qint64(100) * 1000 * 1000 * 1000},
    };
    for (const auto& c : cases) {
        // Resizing a fresh file makes it that large without writing data, so even 100 GB costs no
        // disk.
        const QString file = path(QString::fromLatin1(c.name));
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(c.size));
        sparse.close();
        ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("lf.txt"))));
        int number = 0;
        QString reason;
        // Exactly 2 GiB is already refused, as the message says 2 GiB or more, and the RTF route
        // keeps the same limit.
        EXPECT_FALSE(m_area.loadFile(file, &number, &reason)) << c.name;
        EXPECT_EQ(number, EFBIG) << c.name;
        EXPECT_EQ(reason, QStringLiteral("The file is too large for the text area (2 GiB or more)")) << c.name;
        EXPECT_EQ(m_area.length(), 0) << c.name;
        // Removed at once so the large files do not pile up in the temporary folder.
        QFile::remove(file);
    }
}

// The memory runs out while the file is read (the program's address space is limited in a
// child process): the load fails like any other and the program goes on.
TEST_F(TextAreaTest, RunningOutOfMemoryWhileLoadingFailsCleanly) {
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer's allocator ends the program on an allocation it cannot serve
    // instead of throwing, and its shadow memory does not fit a limited address space.
    GTEST_SKIP() << "needs the standard allocator";
#endif
    // The threadsafe style runs the test binary again up to this point in the child, instead of
    // forking a process that copies only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QStringList files{path(QStringLiteral("big.log")), path(QStringLiteral("big.rtf"))};
    for (const QString& file : files) {
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Each sparse file is 512 MiB, more than the 256 MiB of room the child gets.
        ASSERT_TRUE(sparse.resize(512 * 1024 * 1024));
    }
    auto loadWithLittleMemory = [&] {
        // VmSize in /proc/self/status is the address space in use, in kB, so the value is
        // multiplied by 1024.
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        rlim_t used = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                used = line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        }
        // Soft and hard limit both allow 256 MiB beyond what is in use: the program goes on
        // running, but a 512 MiB read cannot fit.
        const rlimit limit{used + 256 * 1024 * 1024, used + 256 * 1024 * 1024};
        // Exit code 3 marks a child whose limit could not be set, kept apart from a failed check.
        if (used == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(3);
        int code = 0;
        for (const QString& file : files) {
            int number = 0;
            QString reason;
            // Each load must fail with ENOMEM and a reason and leave the area empty; anything else
            // sets code 1.
            if (m_area.loadFile(file, &number, &reason) || number != ENOMEM || reason.isEmpty() || m_area.length() != 0)
                code = 1;
        }
        // A normal load and a keystroke must still work after the failed allocations; code 2
        // otherwise.
        if (!m_area.loadFile(Fixture(QStringLiteral("lf.txt"))))
            code = 2;
        m_area.setSelection(0, 0);
        Type(m_area, QStringLiteral("#"));
        if (!m_area.text().startsWith(QStringLiteral("#First line")))
            code = 2;
        for (const QString& file : files)
            QFile::remove(file);
        // _Exit skips destructors and exit handlers, so the child's code reaches the parent
        // unchanged.
        std::_Exit(code);
    };
    // Passes only when the child exits with 0; its output is not checked.
    EXPECT_EXIT(loadWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}

// ---- Read-only -----------------------------------------------------------------------------

TEST_F(TextAreaTest, AReadOnlyAreaRefusesEditsButNotCommands) {
    QString dropped;
    // Records any reported text drop, which must never happen while the area is read-only.
    QObject::connect(&m_area, &TextArea::textDropped, &m_area, [&](const QString& text) { dropped = text; });
    m_area.setReadOnly(true);
    EXPECT_TRUE(m_area.isReadOnly());
    // Both a plain file and an RTF file, whose own editor must refuse the same inputs.
    for (const char* name : {"lf.txt", "formatted.rtf"}) {
        // Kept across loads.
        ASSERT_TRUE(m_area.loadFile(Fixture(QString::fromLatin1(name))));
        const QString original = m_area.text();
        m_area.setSelection(0, 5);
        // Typing over the selection, paste, Ctrl+V, cut, Ctrl+X, Delete and a text drop each come
        // from the user.
        Type(m_area, QStringLiteral("x"), Qt::Key_X);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        m_area.paste();
        Press(m_area, Qt::Key_V, Qt::ControlModifier);
        m_area.cut();
        Press(m_area, Qt::Key_X, Qt::ControlModifier);
        Type(m_area, QString(), Qt::Key_Delete);
        QMimeData text;
        text.setText(QStringLiteral("dropped"));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_area, &drop);
        // None of these changes the text, and the drop is not even reported through textDropped.
        EXPECT_EQ(m_area.text(), original) << name;
        EXPECT_TRUE(dropped.isEmpty()) << name;

        // Commands from the program still change the text while the area is read-only.
        m_area.setSelection(0, 5);
        m_area.replaceSelection(QStringLiteral("Y"));
        m_area.appendText(QStringLiteral("Z"));
        EXPECT_TRUE(m_area.text().startsWith(QStringLiteral("Y"))) << name;
        EXPECT_TRUE(m_area.text().trimmed().endsWith(QStringLiteral("Z"))) << name;
        // undo() here does not remove the appended Z.
        m_area.undo();
        EXPECT_TRUE(m_area.text().trimmed().endsWith(QStringLiteral("Z"))) << name;
        m_area.setText(QStringLiteral("set"));
        EXPECT_EQ(m_area.text().trimmed(), QStringLiteral("set")) << name;
    }
    // Once read-only is off, a fresh load types normally.
    m_area.setReadOnly(false);
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("lf.txt"))));
    m_area.setSelection(0, 0);
    Type(m_area, QStringLiteral("x"), Qt::Key_X);
    EXPECT_TRUE(m_area.text().startsWith(QStringLiteral("xFirst")));
}

// ---- Notifications -----------------------------------------------------------------------

TEST_F(TextAreaTest, TextChangedComesFromEditsOnly) {
    // Three loads of different kinds and clear() must emit no textChanged; Settle lets any queued
    // emission arrive before the count.
    Counter changes(m_area, &TextArea::textChanged);
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("utf8.txt"))));
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("cp1252.txt"))));
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("formatted.rtf"))));
    m_area.clear();
    Settle();
    EXPECT_EQ(changes.count, 0);

    // One key gives one change.
    Type(m_area, QStringLiteral("a"), Qt::Key_A);
    EXPECT_EQ(changes.count, 1);
    m_area.appendText(QStringLiteral("b"));
    m_area.setText(QStringLiteral("c"));
    m_area.replaceSelection(QStringLiteral("d"));
    // Each of the three commands emits at least once, so the total is at least four.
    EXPECT_GE(changes.count, 4);
}

TEST_F(TextAreaTest, SelectionChangedFollowsTheCaretButNotTheLoad) {
    // Loading places the caret without emitting selectionChanged.
    Counter moves(m_area, &TextArea::selectionChanged);
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("lf.txt"))));
    Settle();
    EXPECT_EQ(moves.count, 0);
    // lf.txt begins "First line", so six bytes in, four bytes select "line".
    m_area.setSelection(6, 4);
    Settle();
    EXPECT_EQ(moves.count, 1);
    EXPECT_EQ(m_area.selText(), QStringLiteral("line"));
    m_area.replaceSelection(QStringLiteral("row"));
    // Replacing "line" with "row" leaves the caret at 6 + 3 = 9 with an empty selection.
    EXPECT_EQ(m_area.selStart(), 9);
    EXPECT_EQ(m_area.selLength(), 0);
}

TEST_F(TextAreaTest, KeysAndMouseButtonsAreReported) {
    QList<int> keys;
    QList<Qt::MouseButton> buttons;
    QObject::connect(&m_area, &TextArea::keyPressed, &m_area, [&](int key, Qt::KeyboardModifiers) { keys << key; });
    QObject::connect(&m_area, &TextArea::mousePressed, &m_area, [&](Qt::MouseButton button) { buttons << button; });
    // Both the plain and the rich editor must report the same input.
    for (const char* file : {"lf.txt", "formatted.rtf"}) {
        keys.clear();
        buttons.clear();
        ASSERT_TRUE(m_area.loadFile(Fixture(QString::fromLatin1(file))));
        Type(m_area, QString(), Qt::Key_Right);
        // Mouse presses go to the viewport, the widget that takes mouse events in a scroll area;
        // both editors are scroll areas.
        QWidget* surface = qobject_cast<QAbstractScrollArea*>(m_area.editor())->viewport();
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)), button,
                              button, Qt::NoModifier);
            QApplication::sendEvent(surface, &press);
        }
        // Only the one key and the two presses are reported, each once and in order.
        EXPECT_EQ(keys, QList<int>{Qt::Key_Right}) << file;
        EXPECT_EQ(buttons, (QList<Qt::MouseButton>{Qt::RightButton, Qt::MiddleButton})) << file;
    }
}

TEST_F(TextAreaTest, DropsAreReportedNotInserted) {
    QStringList files;
    QString text;
    QObject::connect(&m_area, &TextArea::filesDropped, &m_area, [&](const QStringList& dropped) { files = dropped; });
    QObject::connect(&m_area, &TextArea::textDropped, &m_area, [&](const QString& dropped) { text = dropped; });
    // Gives the area a size, so the point 20, 20 lies inside it.
    m_area.resize(200, 100);

    auto drop = [&](QMimeData* mime) {
        const QPointF at(20, 20);
        // The enter event must be accepted, or a real drag would never deliver the drop.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_area, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_area, &event);
        // The area answers with CopyAction even when MoveAction is offered, so the source keeps
        // its data.
        EXPECT_EQ(event.dropAction(), Qt::CopyAction);
    };
    QMimeData filesData;
    filesData.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    drop(&filesData);
    // The URLs arrive as local paths, in the order they were sent.
    EXPECT_EQ(files, (QStringList{QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/a.txt")}));

    QMimeData textData;
    textData.setText(QStringLiteral("dropped"));
    drop(&textData);
    EXPECT_EQ(text, QStringLiteral("dropped"));
    // The text was only reported, never inserted.
    EXPECT_EQ(m_area.length(), 0);
}

// ---- Positions -------------------------------------------------------------------------

// "aé\n€x\r\n😀z": a 0, é 1-2, LF 3, € 4-6, x 7, CR LF 8-9, 😀 10-13, z 14; length 15.
TEST_F(TextAreaTest, LinesAndCharactersOfUtf8Text) {
    WriteBytes(path(QStringLiteral("u.txt")), QStringLiteral("a\u00E9\n\u20ACx\r\n\U0001F600z").toUtf8());
    ASSERT_TRUE(m_area.loadFile(path(QStringLiteral("u.txt"))));
    // Positions are byte offsets: lineFromPosition and characterAt take bytes, and characterAt at
    // the end, 15, gives an empty string.
    ASSERT_EQ(m_area.length(), 15);
    struct Case {
        qint64 position;
        int line;
        QString character;
    } cases[] = {
        {0, 0, QStringLiteral("a")},  {1, 0, QStringLiteral("\u00E9")}, {3, 0, QStringLiteral("\n")},
        {4, 1, QStringLiteral("\u20AC")}, {7, 1, QStringLiteral("x")}, {8, 1, QStringLiteral("\r")},
        {10, 2, QStringLiteral("\U0001F600")}, {14, 2, QStringLiteral("z")}, {15, 2, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_area.lineFromPosition(c.position), c.line) << c.position;
        EXPECT_EQ(m_area.characterAt(c.position), c.character) << c.position;
    }
    // A selection never splits a character.
    m_area.setSelection(5, 4);
    // Byte 5 lies inside € (4 to 6), so the start moves back to 4 while the end stays at 9,
    // covering €, x and the CR.
    EXPECT_EQ(m_area.selStart(), 4);
    EXPECT_EQ(m_area.selText(), QStringLiteral("\u20ACx\r"));
}

// Assistive tools count UTF-16 code units: the emoji takes two.
TEST_F(TextAreaTest, AssistiveToolsSeeCharacterOffsets) {
    WriteBytes(path(QStringLiteral("u.txt")), QStringLiteral("a\u00E9\n\u20ACx\r\n\U0001F600z").toUtf8());
    ASSERT_TRUE(m_area.loadFile(path(QStringLiteral("u.txt"))));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_area.editor());
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // In UTF-16: a 0, é 1, LF 2, € 3, x 4, CR 5, LF 6, the emoji 7 and 8, z 9, so ten units in
    // all.
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->text(3, 9), QStringLiteral("\u20ACx\r\n\U0001F600"));
    // UTF-16 offset 9 is z, which is byte 14, and the offset reads back unchanged.
    text->setCursorPosition(9);
    EXPECT_EQ(m_area.selStart(), 14);
    EXPECT_EQ(text->cursorPosition(), 9);
    // Units 1 to 3 are é and the LF, bytes 1 to 3.
    text->setSelection(0, 1, 3);
    EXPECT_EQ(m_area.selText(), QStringLiteral("\u00E9\n"));
}

// While a tool listens, every edit and caret move is also told to it (the offscreen
// platform drops those events, so this checks that telling them leaves editing intact).
TEST_F(TextAreaTest, EditingWhileAssistiveToolsListen) {
    const QString file = path(QStringLiteral("u.txt"));
    WriteBytes(file, QStringLiteral("\U0001F600\n").toUtf8());
    ASSERT_TRUE(m_area.loadFile(file));
    // While accessibility is active the area sends update events on each edit and caret move.
    QAccessible::setActive(true);
    // Byte 4 is right after the four-byte emoji.
    m_area.setSelection(4, 0);
    Type(m_area, QStringLiteral("\u0416"));
    Type(m_area, QStringLiteral("\u00E9"), Qt::Key_Eacute);
    // Backspace removes the é, leaving the emoji, Ж and the line end.
    Type(m_area, QString(), Qt::Key_Backspace);
    m_area.setSelection(0, 4);
    const int cursor = QAccessible::queryAccessibleInterface(m_area.editor())->textInterface()->cursorPosition();
    QAccessible::setActive(false);
    // The caret at byte 4, after the surrogate pair of the emoji, is UTF-16 offset 2.
    EXPECT_EQ(cursor, 2);
    ASSERT_TRUE(m_area.saveFile(file));
    EXPECT_EQ(ReadBytes(file), QStringLiteral("\U0001F600\u0416\n").toUtf8());
}

TEST_F(TextAreaTest, SingleByteCharactersAreWindows1252) {
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("cp1252.txt"))));
    // Bytes 0 and 9 come out as their Windows-1252 characters.
    EXPECT_EQ(m_area.characterAt(0), QStringLiteral("\u201C"));
    EXPECT_EQ(m_area.characterAt(9), QStringLiteral("\u20AC"));
    EXPECT_EQ(m_area.lineFromPosition(m_area.length()), 1);
}

TEST_F(TextAreaTest, WrappedLinesCountWhenWrapIsOn) {
    // 200 repeats of "word " make one line of 1000 characters, longer than 300 pixels can hold.
    const QString words = QStringLiteral("word ").repeated(200);
    WriteBytes(path(QStringLiteral("long.txt")), (words + QStringLiteral("\nshort\n")).toUtf8());
    ASSERT_TRUE(m_area.loadFile(path(QStringLiteral("long.txt"))));
    m_area.resize(300, 200);
    m_area.show();
    // The area is shown and the loop run so line layout is done before lines are counted.
    Settle();
    const qint64 secondLine = words.size() + 1;
    EXPECT_EQ(m_area.lineFromPosition(secondLine), 1);

    m_area.setWordWrap(true);
    Settle();
    const int wrapped = m_area.lineFromPosition(secondLine);
    EXPECT_GT(wrapped, 3);
    EXPECT_LT(m_area.lineFromPosition(words.size() / 2), wrapped);
    EXPECT_GT(m_area.lineFromPosition(words.size() / 2), 0);
}

// ---- Rich text -------------------------------------------------------------------------

TEST_F(TextAreaTest, RtfNamesLoadRichTextAndSaveItBack) {
    const QString file = copyOf(QStringLiteral("formatted.rtf"), QStringLiteral("notes.Rtf"));
    // The extension matches in any case, so .Rtf loads as rich text.
    ASSERT_TRUE(m_area.loadFile(file));
    EXPECT_TRUE(m_area.isRich());
    // text() gives the plain characters, with one line feed per paragraph.
    EXPECT_EQ(m_area.text(), QStringLiteral("Hello bold world\nSecond line\n"));
    EXPECT_EQ(m_area.lineFromPosition(m_area.text().indexOf(QStringLiteral("Second"))), 1);
    m_area.setSelection(0, 5);
    m_area.replaceSelection(QStringLiteral("Bye"));
    ASSERT_TRUE(m_area.saveFile(file));
    // The save writes RTF again, checked by its opening group.
    EXPECT_TRUE(ReadBytes(file).startsWith("{\\rtf"));
    ASSERT_TRUE(m_area.loadFile(file));
    EXPECT_TRUE(m_area.isRich());
    EXPECT_EQ(m_area.text(), QStringLiteral("Bye bold world\nSecond line\n"));

    // Only the last three characters count.
    const QString notRich = copyOf(QStringLiteral("formatted.rtf"), QStringLiteral("notes.rtf.txt"));
    ASSERT_TRUE(m_area.loadFile(notRich));
    EXPECT_FALSE(m_area.isRich());
}

TEST_F(TextAreaTest, PlainTextSavedUnderAnRtfNameBecomesRtf) {
    ASSERT_TRUE(m_area.loadFile(Fixture(QStringLiteral("lf.txt"))));
    // The name decides the form of the save: plain text saved as out.rtf is written as RTF and
    // reloads as rich.
    const QString file = path(QStringLiteral("out.rtf"));
    ASSERT_TRUE(m_area.saveFile(file));
    ASSERT_TRUE(m_area.loadFile(file));
    EXPECT_TRUE(m_area.isRich());
    EXPECT_TRUE(m_area.text().startsWith(QStringLiteral("First line\nSecond line")));
}

// A copy of unsaved edits must reopen as the file a save would leave.
TEST_F(TextAreaTest, TheBytesToSaveAreWhatASaveWrites) {
    // Each form is covered: UTF-8 with a mark, single-byte, binary, rich, plain saved under an RTF
    // name and bytes that are not RTF under an RTF name.
    const struct {
        const char* fixture;
        const char* savedAs;
    } cases[] = {
        {"utf8-bom.txt", "bom.txt"},
        {"cp1252.txt", "single-byte.txt"},
        {"nul.bin", "nul.bin"},
        {"formatted.rtf", "rich.rtf"},
        {"lf.txt", "plain-to-rich.rtf"},
        {"not-rtf.RTF", "not-rtf.RTF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString file = copyOf(QString::fromLatin1(c.fixture), QString::fromLatin1(c.savedAs));
        ASSERT_TRUE(m_area.loadFile(file));
        m_area.setSelection(0, 0);
        m_area.replaceSelection(QStringLiteral("X"));
        // Called with the target name, because the form of the save can depend on it, as with
        // plain-to-rich.rtf.
        const QByteArray bytes = m_area.bytesToSave(file);
        ASSERT_TRUE(m_area.saveFile(file));
        // The bytes given before the save must equal the file after it.
        EXPECT_EQ(bytes, ReadBytes(file));
    }
}

// Bytes under an RTF name, shown from a stand-in copy, are saved to the file as bytes; a
// stand-in for a source file is coloured as that file.
TEST_F(TextAreaTest, TextFromAStandInKeepsTheFilesForm) {
    const QString file = copyOf(QStringLiteral("not-rtf.RTF"));
    const QString copy = copyOf(QStringLiteral("not-rtf.RTF"), QStringLiteral("copy.rtf"));
    // copy is what is read; file is the name the text belongs to and is saved to.
    ASSERT_TRUE(m_area.loadStandIn(copy, file));
    ASSERT_TRUE(m_area.saveFile(file));
    // The file gets the fixture's bytes again, not an RTF rendering of them.
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture(QStringLiteral("not-rtf.RTF"))));

    m_area.setSyntaxColours(true);
    const QString source = copyOf(QStringLiteral("lf.txt"), QStringLiteral("source.c"));
    const QString sourceCopy = copyOf(QStringLiteral("lf.txt"), QStringLiteral("source-copy.txt"));
    // The language follows the second path, source.c, not the .txt file that was read.
    ASSERT_TRUE(m_area.loadStandIn(sourceCopy, source));
    EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguageForFile(source));
    EXPECT_NE(m_area.syntaxLanguage(), SyntaxLanguage::None);
    // Loading the same copy on its own gives plain text.
    ASSERT_TRUE(m_area.loadFile(sourceCopy));
    EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::None);
}

// ---- Large files in the background -----------------------------------------------------

// Lines of text past the size that goes to the background, with `insert` spliced in at
// `at` (from the end when negative).
QByteArray BigText(const QByteArray& insert = {}, qsizetype at = 0) {
    QByteArray bytes;
    // Reserving once avoids repeated growth while a few megabytes of lines are appended.
    bytes.reserve(TextArea::BackgroundSize + (1 << 20));
    // Lines are added until 300000 bytes past BackgroundSize, so openFile always goes to the
    // background.
    for (int line = 0; bytes.size() < TextArea::BackgroundSize + 300000; ++line)
        bytes += "line " + QByteArray::number(line) + " of a log that goes on and on\r\n";
    // A negative at counts from the end: -10 in a text of N bytes inserts at N - 10.
    bytes.insert(at < 0 ? bytes.size() + at : at, insert);
    return bytes;
}

// Waits for a background load or save of the area to end.
bool WaitForArea(TextArea& area) {
    // Gives false when the work is still running after 60 seconds.
    return QTest::qWaitFor([&] { return !area.isLoading() && !area.isSaving(); }, 60000);
}

TEST_F(TextAreaTest, LargeFilesLoadInTheBackgroundByteForByte) {
    const struct {
        const char* name;
        QByteArray bytes;
        TextArea::Encoding encoding;
    } cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + BigText("\xE2\x82\xAC"), TextArea::Encoding::Utf8},
        // A character across the boundary of the first block read.
        {"a character across blocks", BigText("\xE2\x82\xAC", 4 * 1024 * 1024 - 1), TextArea::Encoding::Utf8},
        {"a late byte that is not UTF-8", BigText("caf\xE9", -10), TextArea::Encoding::SingleByte},
        {"a sequence left open at the end", BigText() + "\xE2\x82", TextArea::Encoding::SingleByte},
        {"NUL bytes", BigText(QByteArray("\0\0\0", 3), 100), TextArea::Encoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("big.log"));
        WriteBytes(file, c.bytes);
        QList<qint64> progress;
        QList<bool> finished;
        // guard ends both connections at the end of each pass, so a later case never writes into
        // lists of an earlier one.
        QObject guard;
        QObject::connect(&m_area, &TextArea::loadProgress, &guard, [&](qint64 done, qint64) { progress << done; });
        QObject::connect(&m_area, &TextArea::loadFinished, &guard, [&](bool loaded) { finished << loaded; });

        // openFile returns Running at once, and the area stays read-only while blocks arrive.
        ASSERT_EQ(m_area.openFile(file), TextArea::Begun::Running);
        EXPECT_TRUE(m_area.isLoading());
        EXPECT_TRUE(m_area.isReadOnly());
        // Waits until the first block has reached the area.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_area.length() > 0; }, 60000));
        // If the whole load already ended, the check of read-only typing is skipped.
        if (m_area.isLoading()) {
            // Part of the file is in: the user reads it but cannot change it.
            const qint64 before = m_area.length();
            Type(m_area, QStringLiteral("x"));
            EXPECT_EQ(m_area.length(), before);
        }
        ASSERT_TRUE(WaitForArea(m_area));
        // loadFinished comes once, with true.
        EXPECT_EQ(finished, QList<bool>{true});
        ASSERT_FALSE(progress.isEmpty());
        // loadProgress counts bytes, never falls and ends at the file size.
        EXPECT_EQ(progress.last(), c.bytes.size());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_FALSE(m_area.isReadOnly());
        EXPECT_EQ(m_area.encoding(), c.encoding);
        EXPECT_EQ(m_area.length(), c.bytes.size());
        const QString copy = path(QStringLiteral("copy.log"));
        ASSERT_TRUE(m_area.saveFile(copy));
        // The background load keeps every byte, so a copy saved from it matches.
        EXPECT_EQ(ReadBytes(copy), c.bytes);
        // Editable once it is in.
        Type(m_area, QStringLiteral("x"));
        EXPECT_EQ(m_area.length(), c.bytes.size() + 1);
    }
}

TEST_F(TextAreaTest, ABackgroundLoadCanBeStoppedOrReplaced) {
    const QByteArray big = BigText();
    const QString file = path(QStringLiteral("big.log"));
    WriteBytes(file, big);
    const QString other = path(QStringLiteral("other.log"));
    WriteBytes(other, BigText("other"));
    QList<bool> finished;
    QObject::connect(&m_area, &TextArea::loadFinished, &m_area, [&](bool loaded) { finished << loaded; });

    // Stopped: nothing of it stays, and the area is usable.
    ASSERT_EQ(m_area.openFile(file), TextArea::Begun::Running);
    // cancelLoad emits loadFinished(false) at once and sets ECANCELED.
    m_area.cancelLoad();
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_EQ(m_area.lastErrorNumber(), ECANCELED);
    EXPECT_FALSE(m_area.isLoading());
    EXPECT_FALSE(m_area.isReadOnly());
    // After 100 ms of events nothing of the stopped load has reached the text.
    QTest::qWait(100);  // whatever the stopped work had sent is dropped
    EXPECT_EQ(m_area.length(), 0);

    // A small file opened meanwhile wins at once.
    finished.clear();
    ASSERT_EQ(m_area.openFile(file), TextArea::Begun::Running);
    // A small file returns Done synchronously and replaces the running load.
    ASSERT_EQ(m_area.openFile(Fixture(QStringLiteral("lf.txt"))), TextArea::Begun::Done);
    const QByteArray small = ReadBytes(Fixture(QStringLiteral("lf.txt")));
    QTest::qWait(100);
    EXPECT_EQ(m_area.length(), small.size());
    // No loadFinished is emitted, neither for the small file nor for the load it replaced.
    EXPECT_TRUE(finished.isEmpty());

    // A newer large file replaces the older one.
    ASSERT_EQ(m_area.openFile(file), TextArea::Begun::Running);
    // Lets the first load get going before it is replaced.
    QApplication::processEvents();
    ASSERT_EQ(m_area.openFile(other), TextArea::Begun::Running);
    ASSERT_TRUE(WaitForArea(m_area));
    // Only the newer load reports, once, with true.
    EXPECT_EQ(finished, QList<bool>{true});
    ASSERT_TRUE(m_area.saveFile(path(QStringLiteral("copy.log"))));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("copy.log"))), BigText("other"));

    // A file half in is never written.
    ASSERT_EQ(m_area.openFile(file), TextArea::Begun::Running);
    int number = 0;
    // Saving while a load runs fails with EBUSY and creates no file.
    EXPECT_FALSE(m_area.saveFile(path(QStringLiteral("half.log")), &number));
    EXPECT_EQ(number, EBUSY);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("half.log"))));
    // The load is waited out so it ends before the area is destroyed.
    ASSERT_TRUE(WaitForArea(m_area));
}

// A line too long for the editor to lay out at once is shown broken, read-only, and nothing
// of the file changes until the breaks are kept.
TEST_F(TextAreaTest, LinesTooLongToEditAreShownBrokenUntilKept) {
    // One line of 300000 bytes, longer than LongLineLimit.
    const QByteArray line(300000, 'a');
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray lineEnd;  // the file's own, used for the breaks
    } cases[] = {
        {"LF", "head\n" + line + "\ntail\n", "\n"},
        {"lone CR", "head\r" + line + "\rtail", "\r"},
        {"CR LF, opened in the background", "head\r\n" + BigText() + line + "\r\ntail\r\n", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("long.txt"));
        WriteBytes(file, c.bytes);
        ASSERT_NE(m_area.openFile(file), TextArea::Begun::Failed);
        ASSERT_TRUE(WaitForArea(m_area));
        // BreakLongLines gives the text as the area shows it, split with the file's own line end.
        const QByteArray broken = BreakLongLines(c.bytes, LongLineLimit, BrokenLineLength, c.lineEnd);
        ASSERT_NE(broken, c.bytes);
        // While the breaks are pending, longLinesBroken reports the length of the longest line.
        EXPECT_EQ(m_area.longLinesBroken(), LongestLineLength(c.bytes.constData(), c.bytes.size()));
        EXPECT_TRUE(m_area.isReadOnly());
        EXPECT_EQ(m_area.length(), broken.size());

        int number = 0;
        // Saving the shown text fails with EPERM and leaves the file untouched.
        EXPECT_FALSE(m_area.saveFile(file, &number));
        EXPECT_EQ(number, EPERM);
        EXPECT_EQ(ReadBytes(file), c.bytes);

        int changes = 0;
        QObject guard;
        QObject::connect(&m_area, &TextArea::textChanged, &guard, [&] { ++changes; });
        // keepBrokenLines makes the breaks part of the text: one textChanged, editable again, and
        // the next save writes the broken bytes.
        m_area.keepBrokenLines();
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(m_area.longLinesBroken(), 0);
        EXPECT_FALSE(m_area.isReadOnly());
        ASSERT_TRUE(m_area.saveFile(file));
        EXPECT_EQ(ReadBytes(file), broken);
    }
}

TEST_F(TextAreaTest, LargeTextIsSavedInTheBackground) {
    // Larger than BackgroundSize, so startSave runs in the background.
    const QByteArray big = BigText("caf\xE9", 50);
    const QString file = path(QStringLiteral("big.log"));
    WriteBytes(file, big);
    // An unusual mode, so replacing the file with a default-mode one would show.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    ASSERT_TRUE(m_area.loadFile(file));
    m_area.setSelection(0, 0);
    // The text is now 4 bytes longer than big.
    m_area.replaceSelection(QStringLiteral("NEW "));
    QList<bool> finished;
    QList<qint64> progress;
    QObject::connect(&m_area, &TextArea::saveFinished, &m_area, [&](bool saved) { finished << saved; });
    QObject::connect(&m_area, &TextArea::saveProgress, &m_area, [&](qint64 done, qint64) { progress << done; });

    ASSERT_EQ(m_area.startSave(file), TextArea::Begun::Running);
    EXPECT_TRUE(m_area.isSaving());
    EXPECT_TRUE(m_area.isReadOnly());
    // The area is read-only while saving, so typing leaves the length at N + 4.
    Type(m_area, QStringLiteral("x"));
    EXPECT_EQ(m_area.length(), big.size() + 4);
    ASSERT_TRUE(WaitForArea(m_area));
    EXPECT_EQ(finished, QList<bool>{true});
    ASSERT_FALSE(progress.isEmpty());
    // saveProgress ends at the number of bytes written.
    EXPECT_EQ(progress.last(), big.size() + 4);
    EXPECT_EQ(ReadBytes(file), "NEW " + big);
    EXPECT_EQ(QFile::permissions(file), permissions);
    EXPECT_FALSE(m_area.isReadOnly());

    // A command that changes the text waits for the save: the file gets the text as it was.
    finished.clear();
    ASSERT_EQ(m_area.startSave(file), TextArea::Begun::Running);
    // setText waits for the save, so saveFinished has come when it returns, the file holds the old
    // text and the area the new.
    m_area.setText(QStringLiteral("short"));
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_EQ(ReadBytes(file), "NEW " + big);
    EXPECT_EQ(m_area.text(), QStringLiteral("short"));

    // A failure is told with its cause.
    m_area.setText(QString::fromLatin1(big));
    finished.clear();
    // The folder does not exist, so the save fails in the background.
    ASSERT_EQ(m_area.startSave(path(QStringLiteral("missing/big.log"))), TextArea::Begun::Running);
    ASSERT_TRUE(WaitForArea(m_area));
    EXPECT_EQ(finished, QList<bool>{false});
    // The cause is kept as an errno, read with lastErrorNumber.
    EXPECT_EQ(m_area.lastErrorNumber(), ENOENT);
}

// ---- Display settings ------------------------------------------------------------------

TEST_F(TextAreaTest, FontSettingsReachTheEditor) {
    m_area.setFontName(QStringLiteral("Courier New"));
    m_area.setFontSize(9.75);
    m_area.setFontBold(true);
    m_area.setBackColor(QColor(255, 255, 224));
    EXPECT_EQ(m_area.fontName(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(m_area.fontSize(), 9.75);
    EXPECT_TRUE(m_area.fontBold());
    EXPECT_FALSE(m_area.fontItalic());
    QsciScintillaBase* editor = Scintilla(m_area);
    ASSERT_NE(editor, nullptr);
    for (int style : {0, int(QsciScintillaBase::STYLE_DEFAULT)}) {
        // SCI_STYLEGETSIZEFRACTIONAL gives hundredths of a point, so 9.75 reads back as 975, for
        // style 0 as for STYLE_DEFAULT.
        EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style), 975);
        EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style), 1);
        // Scintilla packs red in the low byte and blue in the high, so 255, 255, 224 reads back as
        // 0xE0FFFF.
        EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style), 0xE0FFFF);
    }
}

}  // namespace
}  // namespace mirel::test
