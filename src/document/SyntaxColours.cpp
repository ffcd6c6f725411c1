#include "document/SyntaxColours.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerdiff.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexermakefile.h>
#include <Qsci/qscilexermarkdown.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>

#include "document/PlainEditor.h"

namespace mirel {

namespace {

// The editing component's own styles (line numbers, control characters ...) lie between
// these; the text area sets them itself.
constexpr int FirstPredefinedStyle = QsciScintillaBase::STYLE_DEFAULT;
constexpr int LastPredefinedStyle = QsciScintillaBase::STYLE_LASTPREDEFINED;

// The lexer's own colour made readable where the user's text goes: its black, and whatever
// it gives its default style (text not coloured yet shows in that), is the user's text
// colour; on a dark background every other colour is turned light with its hue kept.
QColor ReadableColour(const QsciLexer& lexer, int style, const TextLook& look) {
    const QColor colour = lexer.color(style);
    if (style == lexer.defaultStyle() || colour == lexer.defaultColor())
        return look.text;
    if (look.back.lightness() >= 128)
        return colour;
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness());
}

// The component's colours for a patch follow no convention; removed and added lines read
// best in the usual red and green.
void ConventionalDiffColours(QsciLexerDiff* lexer) {
    lexer->setColor(QColor(0xb0, 0x10, 0x10), QsciLexerDiff::LineRemoved);
    lexer->setColor(QColor(0x00, 0x70, 0x00), QsciLexerDiff::LineAdded);
}

}  // namespace

QsciLexer* NewLexer(SyntaxLanguage language, QObject* parent) {
    switch (language) {
    case SyntaxLanguage::None: return nullptr;
    case SyntaxLanguage::Cpp: return new QsciLexerCPP(parent);
    case SyntaxLanguage::Python: return new QsciLexerPython(parent);
    case SyntaxLanguage::Shell: return new QsciLexerBash(parent);
    case SyntaxLanguage::Html: return new QsciLexerHTML(parent);
    case SyntaxLanguage::Xml: return new QsciLexerXML(parent);
    case SyntaxLanguage::Css: return new QsciLexerCSS(parent);
    case SyntaxLanguage::JavaScript: return new QsciLexerJavaScript(parent);
    case SyntaxLanguage::Json: return new QsciLexerJSON(parent);
    case SyntaxLanguage::Sql: return new QsciLexerSQL(parent);
    case SyntaxLanguage::Properties: return new QsciLexerProperties(parent);
    case SyntaxLanguage::Makefile: return new QsciLexerMakefile(parent);
    case SyntaxLanguage::Markdown: return new QsciLexerMarkdown(parent);
    case SyntaxLanguage::Diff: {
        auto* lexer = new QsciLexerDiff(parent);
        ConventionalDiffColours(lexer);
        return lexer;
    }
    case SyntaxLanguage::Pascal: return new QsciLexerPascal(parent);
    }
    return nullptr;
}

void ApplyLexerStyles(PlainEditor& editor, const QsciLexer& lexer, const TextLook& look) {
    const QByteArray family = look.family.toUtf8();
    const long size = qRound(look.points * int(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER));
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        if (style >= FirstPredefinedStyle && style <= LastPredefinedStyle)
            continue;
        if (lexer.description(style).isEmpty())
            continue;
        const QFont font = lexer.font(style);
        editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<uintptr_t>(style), family.constData());
        editor.sci(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style, size);
        editor.sci(QsciScintillaBase::SCI_STYLESETBOLD, style, look.bold || font.bold());
        editor.sci(QsciScintillaBase::SCI_STYLESETITALIC, style, look.italic || font.italic());
        editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, ReadableColour(lexer, style, look));
        // The lexer's tinted backgrounds would break the user's one into patches.
        editor.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style, look.back);
        editor.sci(QsciScintillaBase::SCI_STYLESETEOLFILLED, style, 0);
    }
}

}  // namespace mirel
