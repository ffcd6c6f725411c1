#include "app/TextDecoding.h"

#include <QStringDecoder>

#include "app/ByteEncoding.h"

namespace mirel {

QString DecodeText(const QByteArray& bytes) {
    // The same test as the text area's, so a file reads as UTF-8 here exactly when it
    // shows as UTF-8 there.
    if (!IsValidUtf8(bytes))
        return QString::fromLatin1(bytes);
    QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

namespace {

QStringList SplitLines(const QString& text, bool lineFeedEndsLine) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            lines << text.mid(start, i - start);
            if (i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        } else if (c == QLatin1Char('\n') && lineFeedEndsLine) {
            lines << text.mid(start, i - start);
            start = i + 1;
        }
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

}  // namespace

QStringList SplitLinesAnyEnding(const QString& text) { return SplitLines(text, true); }
QStringList SplitLinesCrOrCrLf(const QString& text) { return SplitLines(text, false); }

}  // namespace mirel
