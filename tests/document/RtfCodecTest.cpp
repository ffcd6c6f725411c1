#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <optional>

#include "document/RtfCodec.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

const QChar kLineBreak = QChar::LineSeparator;

// Paragraphs joined by '\n'; a line break inside a paragraph stays U+2028.
QString Text(const QTextDocument& document) {
    return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// What a character looks like: the document's default font fills what the format leaves out.
QString Describe(const QTextCharFormat& format, const QFont& base) {
    const QFont font = format.font().resolve(base);
    QString description = font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF());
    if (font.bold())
        description += QLatin1String(" bold");
    if (font.italic())
        description += QLatin1String(" italic");
    if (format.fontUnderline())
        description += QLatin1String(" underline");
    if (font.strikeOut())
        description += QLatin1String(" strike");
    if (format.foreground().style() != Qt::NoBrush)
        description += QLatin1Char(' ') + format.foreground().color().name();
    return description;
}

// The format of the first character of `word`.
QString FormatOf(const QTextDocument& document, const QString& word) {
    const qsizetype at = document.toRawText().indexOf(word);
    if (at < 0)
        return QStringLiteral("<no ") + word + QLatin1Char('>');
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(int(at) + 1);  // the format of the character before the cursor
    return Describe(cursor.charFormat(), document.defaultFont());
}

// Every paragraph's alignment, then its runs of equally formatted characters: two documents
// with equal lists hold the same text with the same formatting per character.
QStringList Runs(const QTextDocument& document) {
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        runs << QStringLiteral("paragraph aligned %1").arg(int(block.blockFormat().alignment()));
        QString last;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString description = Describe(fragment.charFormat(), document.defaultFont());
            if (description == last)
                runs.last() += fragment.text();
            else
                runs << description + QStringLiteral(": ") + fragment.text();
            last = description;
        }
    }
    return runs;
}

TEST(RtfCodecTest, FormattedFixtureShowsItsTextAndFormats) {
    QTextDocument document;
    QString error = QStringLiteral("unset");
    ASSERT_TRUE(ReadRtf(ReadBytes(MIREL_FIXTURES "/rtf/formatted.rtf"), document, &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(Text(document), QStringLiteral("Plain bold italic underlined struck\n"
                                             "Red heading\n"
                                             "Tab\tcell") + kLineBreak + QStringLiteral("next line\n"
                                             "café costs €5 or €6 中 shown\n"
                                             "blue plain—“q”"));

    const struct {
        const char* word;
        const char* format;
    } formats[] = {
        {"Plain", "Times New Roman 12"},
        {"bold", "Times New Roman 12 bold"},
        {"italic", "Times New Roman 12 italic"},
        {"underlined", "Times New Roman 12 underline"},
        {"struck", "Times New Roman 12 strike"},
        {" italic", "Times New Roman 12"},  // the group ended with the word
        {"Red", "Arial 16 #ff0000"},
        {"cell", "Courier New 10"},
        {"next", "Courier New 10"},
        {"café", "Times New Roman 12"},
        {"中", "Times New Roman 12"},
        {"blue", "Times New Roman 12 underline #0000ff"},
        {"plain", "Times New Roman 12 #0000ff"},
        {"—", "Times New Roman 12"},
    };
    for (const auto& expected : formats)
        EXPECT_EQ(FormatOf(document, QString::fromUtf8(expected.word)), QString::fromUtf8(expected.format))
            << expected.word;

    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);
    // Loading is not an edit to undo, and leaves undo working for the user's edits.
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

TEST(RtfCodecTest, HostileInputNeverCrashesAndShowsWhatItCan) {
    const QByteArray deep(100000, '{');
    const QByteArray undeep(100000, '}');
    // Random bytes from a fixed seed: the same "garbage" on every run.
    QByteArray garbage = "{\\rtf1 ";
    quint32 seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += char(seed >> 24);
    }
    static const char kControls[] = "{\\rtf1 a\0b\x01" "c\\uc0\\u0\\u10  d}";
    const struct {
        const char* name;
        QByteArray rtf;
        bool isRtf;
        std::optional<QString> text;  // none: any text will do
    } cases[] = {
        {"braces left open", "{\\rtf1 hello {\\b world", true, "hello world"},
        {"extra closing braces end the document", "{\\rtf1 a}}}b}", true, "a"},
        {"truncated in a control word", "{\\rtf1 abc\\pa", true, "abc"},
        {"truncated in a hex escape", "{\\rtf1 abc\\'e", true, "abc"},
        {"truncated after \\u", "{\\rtf1 abc\\u8364", true, "abc€"},
        {"lone backslash at the end", "{\\rtf1 abc\\", true, "abc"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 big \\cf99999999999999\\f-99999999999999 x "
                         "\\u-99999999999999?y\\uc99999999999999 z}",
         true, "big x yz"},
        {"deep nesting", "{\\rtf1 " + deep + "deep" + undeep + " after}", true, "deep after"},
        {"deep nesting never closed", "{\\rtf1 " + deep + "x\\b  y", true, "x y"},
        {"skipped group beyond the depth limit",
         "{\\rtf1 " + QByteArray(2000, '{') + "a{\\*\\x {hidden}}b" + QByteArray(2000, '}') + "c}", true, "abc"},
        {"\\bin with a huge length", "{\\rtf1 a\\bin999999999 }}}b", true, "a"},
        {"\\bin data holding braces", "{\\rtf1 a{\\bin3 }}}b}c}", true, "abc"},
        {"control characters and NULs", QByteArray(kControls, sizeof kControls - 1), true, "abc d"},
        {"overlong control word", "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}", true, "x"},
        {"binary garbage", garbage, true, std::nullopt},
        {"plain text", "hello world", false, ""},
        {"empty", "", false, ""},
        {"RTF cut in its signature", "{\\rt", false, ""},
        {"closing brace first", "}{\\rtf1 a}", false, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTextDocument document;
        QTextCursor(&document).insertText(QStringLiteral("old text"));
        QString error;
        EXPECT_EQ(ReadRtf(test.rtf, document, &error), test.isRtf);
        EXPECT_EQ(error.isEmpty(), test.isRtf) << error.toStdString();
        if (test.text) {
            EXPECT_EQ(Text(document), *test.text);
        }
        const QString text = document.toRawText();
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](QChar c) { return c < QChar(0x20) && c != u'\t'; }));
    }
}

TEST(RtfCodecTest, HugeFontSizesAreClampedToTheLargestRtfSize) {
    QTextDocument document;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\fs99999999999999999999 big}", document));
    EXPECT_EQ(FormatOf(document, "big").section(QLatin1Char(' '), -1), QStringLiteral("1638"));
}

QTextCharFormat Format(const QString& family, qreal points, const QString& style = {}, QColor color = {}) {
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(style.contains(QLatin1Char('b')) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.contains(QLatin1Char('i')));
    format.setFontUnderline(style.contains(QLatin1Char('u')));
    format.setFontStrikeOut(style.contains(QLatin1Char('s')));
    if (color.isValid())
        format.setForeground(color);
    return format;
}

TEST(RtfCodecTest, WrittenRtfReadsBackWithTheSameTextAndFormats) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Plain "), Format("Arial", 12));
    cursor.insertText(QStringLiteral("bold \\{braces}"), Format("Arial", 12, "b"));
    cursor.insertText(QStringLiteral(" 10.5 point é€中😀"), Format("Liberation Serif", 10.5, "i"));
    cursor.insertText(QStringLiteral("\ttab") + kLineBreak + QStringLiteral("next line"),
                      Format("Liberation Serif", 10.5, "us", QColor(1, 2, 3)));
    cursor.insertText(QStringLiteral(" unformatted"), QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("Heading"), Format("Noto Sans CJK SC", 20, "biu", Qt::red));
    cursor.insertBlock(QTextBlockFormat());  // an empty paragraph
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("7 digits after a word"), Format("Courier New", 9, "s", Qt::red));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(justified);
    cursor.insertText(QStringLiteral("last"), Format("Courier New", 9));

    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl")) << rtf.left(60).toStdString();
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    for (const char* escape : {"\\u233\\'e9", "\\u8364\\'80", "\\u20013?", "\\u-10179?\\u-8704?", "\\\\\\{braces\\}"})
        EXPECT_TRUE(rtf.contains(escape)) << escape;

    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(rtf, copy));
    EXPECT_EQ(Text(copy), Text(document));
    EXPECT_EQ(Runs(copy), Runs(document));
    EXPECT_EQ(WriteRtf(copy), rtf);
}

}  // namespace
}  // namespace mirel::test
