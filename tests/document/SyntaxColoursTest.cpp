#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QTemporaryDir>
#include <QTest>

#include "document/DocumentLogic.h"
#include "document/TextArea.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

QsciScintilla* Editor(TextArea& area) { return qobject_cast<QsciScintilla*>(area.editor()); }

long Sci(TextArea& area, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return Editor(area)->SendScintilla(message, wParam, lParam);
}

// The editing component keeps colours as blue, green, red from the high byte down.
long ComponentColour(const QColor& colour) { return colour.red() | colour.green() << 8 | colour.blue() << 16; }

QByteArray StyleFont(TextArea& area, int style) {
    QByteArray name(256, '\0');
    const long length = Editor(area)->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, name.data());
    return name.left(length);
}

// The style the lexer gives the byte at `position`, coloured now rather than when painted.
int StyleAt(TextArea& area, qint64 position) {
    Sci(area, QsciScintillaBase::SCI_COLOURISE, 0, long(area.length()));
    return int(Sci(area, QsciScintillaBase::SCI_GETSTYLEAT, position));
}

// C with every kind of line end and a byte that is not UTF-8 (the document is single-byte then).
const QByteArray CSource = "int main(void)\r\n{\n\treturn 0; /* caf\xE9 */\r}\n";

QByteArray BigCSource() {
    QByteArray bytes = CSource;
    while (bytes.size() < TextArea::BackgroundSize + 1000)
        bytes += "static int counter = 42; // one line of many\r\n";
    return bytes;
}

class SyntaxColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_area.setSyntaxColours(true);
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString file = m_dir.filePath(name);
        WriteBytes(file, bytes);
        return file;
    }
    bool open(const QString& file) {
        if (m_area.openFile(file) == TextArea::Begun::Failed)
            return false;
        return QTest::qWaitFor([&] { return !m_area.isLoading(); }, 60000);
    }

    QTemporaryDir m_dir;
    TextArea m_area;
};

TEST_F(SyntaxColoursTest, ColouringLeavesTheTextAsItWas) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"read at once", CSource},
        {"read in the background", BigCSource()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int changes = 0;
        QObject guard;
        QObject::connect(&m_area, &TextArea::textChanged, &guard, [&] { ++changes; });
        ASSERT_TRUE(open(write(QStringLiteral("main.c"), c.bytes)));

        EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::Cpp);
        ASSERT_NE(Editor(m_area)->lexer(), nullptr);
        // The document really takes colours: "int" is a keyword, the comment a comment.
        EXPECT_EQ(StyleAt(m_area, 0), QsciLexerCPP::Keyword);
        EXPECT_EQ(StyleAt(m_area, c.bytes.indexOf("/*") + 1), QsciLexerCPP::Comment);

        m_area.setSyntaxColours(false);
        EXPECT_EQ(Editor(m_area)->lexer(), nullptr);
        EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::None);
        m_area.setSyntaxColours(true);
        EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::Cpp);

        EXPECT_EQ(changes, 0);
        EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_CANUNDO), 0);
        EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_GETMODIFY), 0);
        const QString copy = m_dir.filePath(QStringLiteral("copy.c"));
        ASSERT_TRUE(m_area.saveFile(copy));
        EXPECT_EQ(ReadBytes(copy), c.bytes);
    }
}

TEST_F(SyntaxColoursTest, WhatStaysPlain) {
    m_area.setSyntaxSizeLimit(CSource.size() + 1);
    const QByteArray longLine = "int x;\n" + QByteArray(LongLineLimit + 10, 'a') + "\n";
    const struct {
        const char* name;
        QString file;
        SyntaxLanguage language;
    } cases[] = {
        {"just under the limit", write(QStringLiteral("a.c"), CSource), SyntaxLanguage::Cpp},
        {"a language of no colours", write(QStringLiteral("notes.txt"), CSource), SyntaxLanguage::None},
        {"at the limit", write(QStringLiteral("b.c"), CSource + "\n"), SyntaxLanguage::None},
        {"rich text", write(QStringLiteral("letter.rtf"), "{\\rtf1 int main;}"), SyntaxLanguage::None},
        {"long lines broken for the view", write(QStringLiteral("long.c"), longLine), SyntaxLanguage::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.file));
        EXPECT_EQ(m_area.syntaxLanguage(), c.language);
        if (QsciScintilla* plain = Editor(m_area)) {  // rich text has an editor of its own
            EXPECT_EQ(plain->lexer() != nullptr, c.language != SyntaxLanguage::None);
        }
    }

    // Over the limit in the background too; and an emptied area is plain.
    m_area.setSyntaxSizeLimit(TextArea::BackgroundSize);
    ASSERT_TRUE(open(write(QStringLiteral("big.c"), BigCSource())));
    EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::None);
    m_area.setSyntaxSizeLimit(SyntaxColourSizeLimit);
    ASSERT_TRUE(open(write(QStringLiteral("small.c"), CSource)));
    m_area.clear();
    EXPECT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::None);
    EXPECT_EQ(Editor(m_area)->lexer(), nullptr);
}

// The lexer's own fonts and backgrounds give way to the user's, before and after it is set.
TEST_F(SyntaxColoursTest, TheUserFontAndBackgroundHold) {
    const int styles[] = {QsciScintillaBase::STYLE_DEFAULT, QsciLexerCPP::Default, QsciLexerCPP::Comment,
                          QsciLexerCPP::Keyword, QsciLexerCPP::DoubleQuotedString};
    auto expectLook = [&](const QByteArray& family, double points, const QColor& back) {
        for (const int style : styles) {
            SCOPED_TRACE(style);
            EXPECT_EQ(StyleFont(m_area, style), family);
            EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style), qRound(points * 100));
            EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_STYLEGETBACK, style), ComponentColour(back));
        }
    };
    m_area.setFontName(QStringLiteral("Mirel Mono"));
    m_area.setFontSize(13);
    m_area.setBackColor(QColor(0xFF, 0xF8, 0xE0));
    ASSERT_TRUE(open(write(QStringLiteral("main.c"), CSource)));
    ASSERT_EQ(m_area.syntaxLanguage(), SyntaxLanguage::Cpp);
    expectLook("Mirel Mono", 13, QColor(0xFF, 0xF8, 0xE0));
    EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_STYLEGETBOLD, QsciLexerCPP::Keyword), 1);
    // Text not coloured yet (the rest of a large file) shows in the user's text colour.
    EXPECT_EQ(Sci(m_area, QsciScintillaBase::SCI_STYLEGETFORE, QsciLexerCPP::Default),
              ComponentColour(m_area.palette().color(QPalette::Text)));

    // Changed while the colours show: on a dark background the colours turn light.
    const QColor dark(0x10, 0x18, 0x20);
    m_area.setFontName(QStringLiteral("Other Mono"));
    m_area.setFontSize(9.5);
    m_area.setBackColor(dark);
    expectLook("Other Mono", 9.5, dark);
    const long fore = Sci(m_area, QsciScintillaBase::SCI_STYLEGETFORE, QsciLexerCPP::Comment);
    EXPECT_GT(QColor(fore & 0xFF, (fore >> 8) & 0xFF, (fore >> 16) & 0xFF).lightness(), 128);

    // Back to plain, the whole text keeps the user's look.
    m_area.setSyntaxColours(false);
    expectLook("Other Mono", 9.5, dark);
}

}  // namespace
}  // namespace mirel::test
