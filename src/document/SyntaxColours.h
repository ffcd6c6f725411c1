#pragma once

#include <QColor>
#include <QString>

#include "document/SyntaxLanguage.h"

class QObject;
class QsciLexer;

namespace mirel {

class PlainEditor;

// The look the user chose for the text, which colouring keeps.
struct TextLook {
    QString family;
    double points = 10;
    bool bold = false;
    bool italic = false;
    QColor back;
    QColor text;
};

// The editing component's lexer for the language, owned by `parent`; nullptr for None.
QsciLexer* NewLexer(SyntaxLanguage language, QObject* parent);

// Gives every style of the lexer the user's font family, size and background, keeping the
// lexer's bold, italic and colour (made readable on that background): lines keep their
// height and the text its look whether colours are on or off.
void ApplyLexerStyles(PlainEditor& editor, const QsciLexer& lexer, const TextLook& look);

}  // namespace mirel
