/*
 * Tests ReadRtf and WriteRtf, which turn RTF bytes into a QTextDocument and back. Text flattens a
 * document to its characters with paragraph and line break separators. FormatOf describes the
 * format at one word, and Runs lists each paragraph's alignment and its runs of like-formatted
 * text. With these, a document written and read again can be compared character by character and
 * format by format. The cases cover a formatted fixture, text in legacy code pages, broken and
 * very large input, and round trips of documents built in code. ReadRtf returns false and fills
 * its error text only when the input is not RTF.
 */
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

// The separator Text uses for a line break inside a paragraph, so line breaks and paragraph ends
// compare differently.
const QChar kLineBreak = QChar::LineSeparator;

// Paragraphs joined by '\n'; a line break inside a paragraph is U+2028, whether it stands
// inside a block or ends one.
QString Text(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block whose format carries kLineBreakBlockProperty was ended by a line break, not by a
        // paragraph end. So that joint gets U+2028 instead of '\n', and "Tab\tcell" and "next
        // line" join with U+2028.
        if (block != document.begin())
            text += block.previous().blockFormat().boolProperty(kLineBreakBlockProperty) ? kLineBreak : QChar(u'\n');
        text += block.text();
    }
    return text;
}

// What a character looks like: the document's default font fills what the format leaves out.
QString Describe(const QTextCharFormat& format, const QFont& base) {
    // resolve fills what the format leaves unset from the document's default font, so an
    // unformatted run still shows a family and a size.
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
    // A colour is added only when a foreground brush is set. name() gives lower-case "#rrggbb",
    // for example "#ff0000".
    if (format.foreground().style() != Qt::NoBrush)
        description += QLatin1Char(' ') + format.foreground().color().name();
    return description;
}

// The format of the first character of `word`.
QString FormatOf(const QTextDocument& document, const QString& word) {
    // Raw text keeps a single character between blocks, so an index in it is a cursor position. A
    // missing word returns a readable "<no word>" that fails the comparison.
    const qsizetype at = document.toRawText().indexOf(word);
    if (at < 0)
        return QStringLiteral("<no ") + word + QLatin1Char('>');
    // QTextCursor needs a non-const document, although only the format is read.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(int(at) + 1);  // the format of the character before the cursor
    return Describe(cursor.charFormat(), document.defaultFont());
}

// Every paragraph's alignment, then its runs of equally formatted characters: two documents
// with equal lists hold the same text with the same formatting per character.
QStringList Runs(const QTextDocument& document) {
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The alignment is written as its integer flags, so two lists match only with identical
        // flags.
        runs << QStringLiteral("paragraph aligned %1").arg(int(block.blockFormat().alignment()));
        QString last;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString description = Describe(fragment.charFormat(), document.defaultFont());
            // Adjacent fragments with the same description are merged, so the list does not depend
            // on how Qt splits fragments.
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
    // error starts non-empty, so the check below shows that ReadRtf clears it on success.
    ASSERT_TRUE(ReadRtf(ReadBytes(MIREL_FIXTURES "/rtf/formatted.rtf"), document, &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(Text(document), QStringLiteral("Plain bold italic underlined struck\n"
                                             "Red heading\n"
                                             "Tab\tcell") + kLineBreak + QStringLiteral("next line\n"
                                             "café costs €5 or €6 中 shown\n"
                                             "blue plain—“q”"));

    // The first character of each word must carry the given format. The space before "italic"
    // shows the format stops where its group closes.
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

    // The second paragraph is centred and the third is left-aligned.
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);
    // Loading is not an edit to undo, and leaves undo working for the user's edits.
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

// Files from systems set to other languages keep their text in that language's code page;
// saving them must not turn a misread into the file's new content.
TEST(RtfCodecTest, TextInOtherCodePagesReadsAndSavesAsItsOwnCharacters) {
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(ReadBytes(MIREL_FIXTURES "/rtf/codepages.rtf"), document));
    const QString expected = QStringLiteral("Привет, Αθήνα!\n日本語 本\nПривет");
    EXPECT_EQ(Text(document), expected);
    EXPECT_EQ(FormatOf(document, QStringLiteral("Αθήνα")), QStringLiteral("Arial Greek 12"));
    // A font name is written in the font's own code page.
    EXPECT_EQ(FormatOf(document, QStringLiteral("日本")), QStringLiteral("ＭＳ ゴシック 12"));

    // The writer emits only ASCII bytes, escaping every other character.
    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    EXPECT_TRUE(rtf.contains("\\u1055?")) << rtf.toStdString();  // П, with a stand-in for old readers
    QTextDocument saved;
    ASSERT_TRUE(ReadRtf(rtf, saved));
    EXPECT_EQ(Text(saved), expected);
    // Equal runs show that fonts, including a name read in its own code page, survive the round
    // trip.
    EXPECT_EQ(Runs(saved), Runs(document));
}

TEST(RtfCodecTest, BytesDecodeInTheCodePageOfTheDocumentOrTheFont) {
    // Font 0 with character set 204, the default font in two cases below.
    const QByteArray russianFont = "{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}";
    const struct {
        const char* name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"document page, font without a character set", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
         QStringLiteral("Привет")},
        {"font character set over a Western document",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset204 Arial;}}"
         "\\f0 caf\\'e9 \\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2{\\f0  caf\\'e9}}",
         QStringLiteral("café Привет café")},
        {"default font's character set", "{\\rtf1\\ansi\\deff0" + russianFont + "\\'c4\\'e0}", QStringLiteral("Да")},
        {"raw bytes, not escaped", "{\\rtf1\\ansi\\deff0" + russianFont + "\xc4\xe0}", QStringLiteral("Да")},
        {"\\cpg over the character set", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 A;}}\\f0 \\'c1}",
         QStringLiteral("Α")},
        {"Greek", "{\\rtf1\\ansi\\ansicpg1253 \\'c1\\'e8\\'de\\'ed\\'e1}", QStringLiteral("Αθήνα")},
        {"Central European", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 A;}}\\f0 \\'a3\\'f3d\\'9f}", QStringLiteral("Łódź")},
        {"Turkish", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset162 A;}}\\f0 \\'f0\\'fc\\'fe}", QStringLiteral("ğüş")},
        {"Hebrew", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset177 A;}}\\f0 \\'f9\\'ec\\'e5\\'ed}", QStringLiteral("שלום")},
        {"Arabic", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset178 A;}}\\f0 \\'d3\\'e1\\'c7\\'e3}", QStringLiteral("سلام")},
        {"Baltic", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset186 A;}}\\f0 \\'c0\\'feuolas}", QStringLiteral("Ąžuolas")},
        {"Vietnamese", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 A;}}\\f0 \\'d0\\'e2}", QStringLiteral("Đâ")},
        {"Thai", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset222 A;}}\\f0 \\'c0\\'d2\\'c9\\'d2}", QStringLiteral("ภาษา")},
        {"Japanese", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", QStringLiteral("日本")},
        {"Japanese trail bytes that are ASCII", "{\\rtf1\\ansi\\ansicpg932 \\'83A\\'95\\\\\\'96\\{}",
         QStringLiteral("ア表本")},
        {"Japanese by character set", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 A;}}\\f0 \\'93\\'fa}", QStringLiteral("日")},
        {"Simplified Chinese", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 A;}}\\f0 \\'d6\\'d0\\'ce\\'c4}", QStringLiteral("中文")},
        {"Korean", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 A;}}\\f0 \\'c7\\'d1\\'b1\\'b9}", QStringLiteral("한국")},
        {"Traditional Chinese", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 A;}}\\f0 \\'a4\\'a4\\'a4\\'e5}", QStringLiteral("中文")},
        {"double-byte stand-in after \\u", "{\\rtf1\\ansi\\ansicpg932 \\uc2\\u26085\\'93\\'fax}", QStringLiteral("日x")},
        {"hidden double-byte text", "{\\rtf1\\ansi\\ansicpg932 a{\\v \\'93\\'fa}b}", QStringLiteral("ab")},
        {"unknown page reads as Western", "{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}", QStringLiteral("café")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTextDocument document;
        ASSERT_TRUE(ReadRtf(test.rtf, document));
        EXPECT_EQ(Text(document), test.text);
    }

    // A lead byte cut off by the end of its group never takes the next letter as its trail
    // byte (0x93 0x41 would be a character); the converter may show it or drop it.
    QTextDocument document;
    // The lead byte \'93 alone in its group must not pair with the "A" after the group ends.
    ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi\\ansicpg932 {\\'93}A}", document));
    EXPECT_TRUE(Text(document) == QStringLiteral("A") || Text(document) == QStringLiteral("\uFFFDA")) << Text(document).toStdString();

    // Characters of one double-byte run split by a format change keep their own formats.
    ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa{\\b \\'96\\'7b}}", document));
    // The bold group splits a double-byte run, and each character keeps its own format.
    EXPECT_EQ(Text(document), QStringLiteral("日本"));
    EXPECT_FALSE(FormatOf(document, QStringLiteral("日")).endsWith(QLatin1String(" bold")));
    EXPECT_TRUE(FormatOf(document, QStringLiteral("本")).endsWith(QLatin1String(" bold")));
}

TEST(RtfCodecTest, HostileInputNeverCrashesAndShowsWhatItCan) {
    // 100000 opening braces and the same number of closing ones go far past any depth the reader
    // can follow.
    const QByteArray deep(100000, '{');
    const QByteArray undeep(100000, '}');
    // Random bytes from a fixed seed: the same "garbage" on every run.
    QByteArray garbage = "{\\rtf1 ";
    // A linear congruential sequence from a fixed seed. Taking the top byte of each state avoids
    // the short cycles of the low bits.
    quint32 seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += char(seed >> 24);
    }
    static const char kControls[] = "{\\rtf1 a\0b\x01" "c\\uc0\\u0\\u10  d}";
    // Input that starts as RTF must read as RTF whatever follows, showing the text around the
    // damage. Text after the closing brace of the document is ignored, and \bin skips its count of
    // raw bytes even when they are braces. Input without the signature, cut inside it, or starting
    // with "}" is refused.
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
        // Old text goes in first. Every case expects only the new text, and the refused ones
        // expect none, so reading always replaces the content.
        QTextCursor(&document).insertText(QStringLiteral("old text"));
        QString error;
        EXPECT_EQ(ReadRtf(test.rtf, document, &error), test.isRtf);
        // The error is non-empty exactly when the input is refused.
        EXPECT_EQ(error.isEmpty(), test.isRtf) << error.toStdString();
        if (test.text) {
            EXPECT_EQ(Text(document), *test.text);
        }
        const QString text = document.toRawText();
        // Whatever the input, no control character except tab reaches the document. The block
        // separators of raw text lie above 0x20 and pass.
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](QChar c) { return c < QChar(0x20) && c != u'\t'; }));
    }
}

// Inputs of a million items of one kind: each must come out whole, and no kind may make
// reading slow down as the count grows.
TEST(RtfCodecTest, HugeInputsKeepEveryItem) {
    {
        SCOPED_TRACE("a million line breaks in one paragraph");
        // A million \line words in one centred paragraph. Each becomes U+2028 in Text, and the
        // checks below show they are written back as \line, not as paragraph ends.
        constexpr int kLines = 1000000;
        QByteArray rtf = "{\\rtf1\\ansi\\qc ";
        QString expected;
        for (int i = 0; i < kLines; ++i) {
            rtf += "a\\line ";
            expected += QLatin1Char('a');
            expected += kLineBreak;
        }
        rtf += "end\\par\n\\pard next}";
        expected += QStringLiteral("end\nnext");
        QTextDocument document;
        ASSERT_TRUE(ReadRtf(rtf, document));
        EXPECT_EQ(Text(document), expected);
        // Every line of the paragraph keeps its alignment, and it is saved as it was read.
        EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
        // The last line of the centred paragraph keeps the alignment, while \pard returns only the
        // final paragraph to left.
        EXPECT_EQ(document.lastBlock().previous().blockFormat().alignment(), Qt::AlignHCenter);
        EXPECT_EQ(document.lastBlock().blockFormat().alignment(), Qt::AlignLeft);
        const QByteArray written = WriteRtf(document);
        // One \par, between the two paragraphs, and exactly kLines \line words.
        EXPECT_EQ(written.count("\\par\n"), 1);
        EXPECT_EQ(written.count("\\line "), kLines);
        QTextDocument copy;
        ASSERT_TRUE(ReadRtf(written, copy));
        EXPECT_EQ(Text(copy), expected);
    }
    {
        // 35,000 distinct font names, each used once.
        SCOPED_TRACE("35,000 fonts, each used");
        constexpr int kFonts = 35000;
        QByteArray table;
        QByteArray body;
        for (int i = 0; i < kFonts; ++i) {
            table += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
            body += "{\\f" + QByteArray::number(i) + " x}";
        }
        QTextDocument document;
        ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi{\\fonttbl" + table + "}" + body + "}", document));
        EXPECT_EQ(Text(document), QString(kFonts, QLatin1Char('x')));
        // Each x is saved in its own font, the fonts in the order of their use.
        const QByteArray written = WriteRtf(document);
        qsizetype at = 0;
        // Each name must be found after the previous one, so the table follows the order of use.
        // indexOf returns -1 to end the loop and fail the check.
        for (int i = 0; i < kFonts && at >= 0; ++i)
            at = written.indexOf(" Font" + QByteArray::number(i) + ';', at);
        EXPECT_GE(at, 0);
        QTextDocument copy;
        ASSERT_TRUE(ReadRtf(written, copy));
        // Writing the read copy gives the same bytes, so the output is stable across round trips.
        EXPECT_EQ(WriteRtf(copy), written);
    }
    {
        SCOPED_TRACE("3,000 sizes in 1,000 families are all saved");
        QByteArray table;
        QByteArray body;
        // 1,000 families; below, sizes 1 to 3,000 cycle through them, so each family takes three
        // sizes.
        for (int i = 0; i < 1000; ++i)
            table += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
        for (int i = 0; i < 3000; ++i)
            body += "{\\f" + QByteArray::number(i % 1000) + "\\fs" + QByteArray::number(i + 1) + " x}";
        QTextDocument document;
        ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi{\\fonttbl" + table + "}" + body + "}", document));
        const QByteArray written = WriteRtf(document);
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(written.contains("\\fs" + QByteArray::number(i + 1) + ' ')) << i + 1;
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(written.contains(" Font" + QByteArray::number(i) + ';')) << i;
        QTextDocument copy;
        ASSERT_TRUE(ReadRtf(written, copy));
        EXPECT_EQ(Runs(copy), Runs(document));
        EXPECT_EQ(WriteRtf(copy), written);
    }
}

TEST(RtfCodecTest, HugeFontSizesAreClampedToTheLargestRtfSize) {
    QTextDocument document;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\fs99999999999999999999 big}", document));
    // The last word of the description is the point size, which stops at 1638 instead of
    // overflowing.
    EXPECT_EQ(FormatOf(document, "big").section(QLatin1Char(' '), -1), QStringLiteral("1638"));
}

// The letters b, i, u and s in style switch on bold, italic, underline and strike. An invalid
// colour leaves the foreground unset, so Describe adds no colour.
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
    // A size of 10.5 checks that half points survive, since RTF \fs counts half points.
    cursor.insertText(QStringLiteral(" 10.5 point é€中😀"), Format("Liberation Serif", 10.5, "i"));
    cursor.insertText(QStringLiteral("\ttab") + kLineBreak + QStringLiteral("next line"),
                      Format("Liberation Serif", 10.5, "us", QColor(1, 2, 3)));
    // An object replacement character is text like any other here.
    cursor.insertText(QStringLiteral(" unformatted\uFFFC"), QTextCharFormat());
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
    // The fixed header declares code page 1252, so \' fallbacks are read in it.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl")) << rtf.left(60).toStdString();
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    for (const char* escape : {"\\u233\\'e9", "\\u8364\\'80", "\\u20013?", "\\u-10179?\\u-8704?", "\\u-4?", "\\\\\\{braces\\}"})
        EXPECT_TRUE(rtf.contains(escape)) << escape;

    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(rtf, copy));
    EXPECT_EQ(Text(copy), Text(document));
    EXPECT_EQ(Runs(copy), Runs(document));
    // The copy writes back to the same bytes, so a second round trip changes nothing.
    EXPECT_EQ(WriteRtf(copy), rtf);
}

}  // namespace
}  // namespace mirel::test
