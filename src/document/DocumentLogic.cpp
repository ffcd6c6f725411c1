#include "document/DocumentLogic.h"

#include <QList>

#include "ui/DisplayFormat.h"

namespace mirel {

bool IsRichTextName(const QString& fileName) {
    return fileName.right(3).compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0;
}

qint64 SizeInThousands(qint64 bytes) {
    const qint64 whole = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

std::optional<QString> LargeFileQuestion(const QString& fileName, qint64 bytes, int limitInThousands) {
    const qint64 size = SizeInThousands(bytes);
    const int limit = limitInThousands == 0 ? 1000 : limitInThousands;
    if (size <= limit)
        return std::nullopt;
    return fileName + QStringLiteral(" is ") + FormatThousands(size) + QStringLiteral("k\r\n") +
           QStringLiteral("Do you still want to view this file as text ?");
}

QString CaretPositionText(qint64 position, qint64 length, int line, int lines, bool showAscii,
                          const QString& characterAfter) {
    const QString where = position == length
                              ? QStringLiteral("EOF of ") + FormatCount(length) + QLatin1Char(' ')
                              : FormatCount(position + 1) + QStringLiteral(" of ") + FormatCount(length) +
                                    QStringLiteral(" bytes");
    const QString head = QLatin1Char(' ') + where + QStringLiteral(" (") + QString::number(line) +
                         QStringLiteral(" of ") + QString::number(lines) + QStringLiteral(" lines) ");
    if (!showAscii)
        return head;
    if (characterAfter.isEmpty())
        return head + QStringLiteral("letter '' = ? ");
    const char32_t code = characterAfter.toUcs4().value(0);
    if (code == 0)
        return head + QStringLiteral("letter '' = asc(0) ");
    return head + QStringLiteral("letter '") + characterAfter + QStringLiteral("' = asc(") +
           QString::number(static_cast<uint>(code)) + QStringLiteral(") ");
}

QString ConversionQuestion(const QString& character) {
    return QStringLiteral("This file is stored as Windows-1252, which cannot hold ") + character +
           QStringLiteral(". Convert the whole file to UTF-8?");
}

}  // namespace mirel
