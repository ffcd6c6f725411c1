/*
 * Small text helpers; each returns a new string, except PadRight, which also changes its argument.
 */
#include "tools/modString.h"

#include "app/modConfig.h"

namespace mirel {

QString ReplaceLineBreaks(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return result;
}

QString ExpandTabs(const QString& text) {
    QString result = text;
    return result.replace(QLatin1Char('\t'), QStringLiteral("    "));
}

QString TrimAtNull(const QString& text) {
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

QString PadRight(QString& text, int width) {
    // A text of up to width characters is padded to width + 1: "ab" with width 4 gets 3 blanks;
    // longer texts stay as they are.
    if (text.size() <= width)
        text += QString(width + 1 - text.size(), QLatin1Char(' '));
    return text;
}

QString VersionString() { return QStringLiteral("v") + ProgramVersion(); }

}  // namespace mirel
