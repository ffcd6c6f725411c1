/*
 * Removes duplicate lines from a file on disk. RemoveDuplicateLines reads the bytes, decodes them,
 * splits them at any line ending and filters them through UniqueLines. It joins the kept lines,
 * each followed by CrLf, and writes them back through QSaveFile. The output is encoded as UTF-8
 * only when the input was valid UTF-8. Failures to open or to write go to the log through
 * LogFailure and make the result false.
 */
#include "tools/LineTools.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

#include "app/ByteEncoding.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"

namespace mirel {

QStringList UniqueLines(const QStringList& lines, bool caseSensitive) {
    QStringList kept;
    QSet<QString> seen;
    seen.reserve(lines.size());
    for (const QString& line : lines) {
        // Empty lines are dropped entirely, never kept once.
        if (line.isEmpty())
            continue;
        // The folded key decides sameness, but the line stored is the first spelling met.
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

void LogFailure(const QString& fileName, const QFileDevice& file) {
    WriteLog(QStringLiteral("Error removing duplicate lines from ") + fileName + QStringLiteral("  Err#") +
             FileErrorText(file));
}

}  // namespace

bool RemoveDuplicateLines(const QString& fileName, bool caseSensitive) {
    QFile input(fileName);
    if (!input.open(QIODevice::ReadOnly)) {
        LogFailure(fileName, input);
        return false;
    }
    const QByteArray bytes = input.readAll();
    input.close();

    // The text is encoded back the way it was decoded, so a file that is not UTF-8 keeps
    // its bytes rather than being converted.
    const bool utf8 = IsValidUtf8(bytes);
    const QStringList lines = UniqueLines(SplitLinesAnyEnding(DecodeText(bytes)), caseSensitive);
    QString text;
    text.reserve(bytes.size() + lines.size() * 2);
    for (const QString& line : lines) {
        text += line;
        text += CrLf;
    }
    QByteArray output = utf8 ? text.toUtf8() : text.toLatin1();
    if (utf8 && bytes.startsWith(Utf8Bom))
        output.prepend(Utf8Bom);

    QSaveFile file(fileName);
    // QSaveFile replaces the file only when open, the full write and commit all succeed; otherwise
    // the original stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(output) == output.size() && file.commit())
        return true;
    LogFailure(fileName, file);
    return false;
}

}  // namespace mirel
