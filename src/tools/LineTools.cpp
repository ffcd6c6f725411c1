#include "tools/LineTools.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include "app/TextDecoding.h"
#include "app/modLog.h"

namespace mirel {

QStringList UniqueLines(const QStringList& lines, bool caseSensitive) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QString key = caseSensitive ? line : line.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept << line;
    }
    return kept;
}

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

void LogFailure(const QString& fileName, int errorNumber, const QString& description) {
    WriteLog(QStringLiteral("Error removing duplicate lines from ") + fileName + QStringLiteral("  Err#") +
             QString::number(errorNumber) + QStringLiteral(" = ") + description);
}

}  // namespace

bool RemoveDuplicateLines(const QString& fileName, bool caseSensitive) {
    QFile input(fileName);
    if (!input.open(QIODevice::ReadOnly)) {
        LogFailure(fileName, static_cast<int>(input.error()), input.errorString());
        return false;
    }
    const QByteArray bytes = input.readAll();
    input.close();

    // The text is encoded back the way it was decoded, so a file that is not UTF-8 keeps
    // its bytes rather than being converted.
    const bool utf8 = IsUtf8(bytes);
    const QStringList lines = UniqueLines(SplitLinesAnyEnding(DecodeText(bytes)), caseSensitive);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray output = utf8 ? text.toUtf8() : text.toLatin1();
    if (utf8 && bytes.startsWith(Utf8Bom))
        output.prepend(Utf8Bom);

    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(output) == output.size() && file.commit())
        return true;
    LogFailure(fileName, static_cast<int>(file.error()), file.errorString());
    return false;
}

}  // namespace mirel
