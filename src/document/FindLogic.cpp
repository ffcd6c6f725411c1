/*
 * Pure helpers behind the find commands: the find-all mark colour from its stored number, the
 * range text of the quick search dialog, and the check of a go-to-line answer with the status text
 * after the jump.
 */
#include "document/FindLogic.h"

#include <algorithm>

namespace mirel {

QColor HighlightColour(const QString& stored) {
    bool number = false;
    const qint64 rgb = stored.trimmed().toLongLong(&number);
    if (!number)
        return QColor(255, 0, 0);
    // Red sits in the low byte, so 255 gives pure red and 65280 gives green.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString SearchRangeText(qint64 start, qint64 end) {
    return QStringLiteral("Byte Position ") + QString::number(start) + QStringLiteral(" of ") + QString::number(end);
}

std::optional<qint64> LineNumberAnswer(const QString& answer) {
    const QString trimmed = answer.trimmed();
    // Only ASCII digits pass, so a sign, a point or another script's digits give nothing; a number
    // too long for toLongLong gives nothing as well.
    if (trimmed.isEmpty() || !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    bool number = false;
    const qint64 line = trimmed.toLongLong(&number);
    if (!number || line < 1)
        return std::nullopt;
    return line;
}

QString JumpedToLineText(const QString& answer, qint64 lines) {
    return QStringLiteral(" Jumped to Line ") + answer + QStringLiteral(" of ") + QString::number(lines) +
           QStringLiteral(" lines)");
}

}  // namespace mirel
