/*
 * Lays a text file out on a PrintTarget: a heading with credit lines, then each line of the file,
 * then the footer and the end of the document. Body lines are optionally numbered, set italic or
 * bold by their classification and cut at a fixed character count. Lines are split from blocks of
 * 2^20 bytes, so memory does not grow with the file. After each line the job hears the bytes read
 * and may stop the run. The remaining functions format line numbers, dates and a message used when
 * printing.
 */
#include "print/PrintLayout.h"

#include <QFile>
#include <QLocale>

#include "app/BackgroundJob.h"
#include "contents/modAutoContents.h"

namespace mirel {

PrintTarget::~PrintTarget() = default;

namespace {

constexpr qint64 ReadBlock = qint64(1) << 20;

// Calls `line` for each line of the file, ended by CR LF, a lone CR or a lone LF, reading
// a block at a time. Returns false when `line` asked to stop.
template <class LineHandler>
bool ForEachFileLine(QFile& file, LineHandler line) {
    // Holds the part of a line read so far, across block boundaries.
    QByteArray pending;
    bool afterCr = false;  // the last block ended in CR: a LF first in the next belongs to it
    while (true) {
        const QByteArray block = file.read(ReadBlock);
        // A read error also ends the loop, since read then returns nothing; the caller checks the
        // file's error.
        if (block.isEmpty())
            break;
        qsizetype start = 0;
        // Example: one block ends "ab\r" and the next starts "\ncd"; "ab" is handed on at the CR
        // and the LF is skipped instead of giving an empty line.
        if (afterCr && block.startsWith('\n'))
            start = 1;
        afterCr = false;
        for (qsizetype i = start; i < block.size(); ++i) {
            const char c = block[i];
            if (c != '\r' && c != '\n')
                continue;
            pending.append(block.constData() + start, i - start);
            // Empty lines between two line ends are handed on too: "a\n\nb" gives "a", "" and "b".
            if (!line(pending))
                return false;
            pending.clear();
            if (c == '\r') {
                if (i + 1 < block.size()) {
                    if (block[i + 1] == '\n')
                        ++i;
                } else {
                    afterCr = true;
                }
            }
            start = i + 1;
        }
        pending.append(block.constData() + start, block.size() - start);
    }
    // A last line without a line end is still handed on; a file ending in a line end, or an empty
    // file, gives no extra line.
    return pending.isEmpty() || line(pending);
}

void PrintHeading(PrintTarget& target, const PrintSettings& settings) {
    target.setFontName(settings.fontName);
    // An empty line in the body font comes before the heading.
    target.endLine();
    target.setFontSize(settings.fontSize);
    target.setFontBold(true);
    target.print(settings.header);
    // The header and the first credit line share a line; only the size changes before the credit
    // moves two thirds across.
    target.setFontSize(CreditFontSize);
    target.setFontBold(false);
    // Two thirds from the left: a width of 10000 gives 10000 − 3333 = 6667.
    const qint64 twoThirds = target.width() - target.width() / 3;
    target.setCurrentX(twoThirds);
    target.printLine(QStringLiteral("Printed by Vantrel Software's Mirel"));
    target.setCurrentX(twoThirds);
    target.printLine(QStringLiteral("on ") + PrintDateText(settings.printedAt));
    target.endLine();
    // Back to the body size, so the blank line after the credits has body height.
    target.setFontSize(settings.fontSize);
    target.endLine();
}

void PrintBodyLine(PrintTarget& target, const PrintSettings& settings, const OutlineRules& rules,
                   QByteArrayView bytes, qint64 number) {
    if (settings.lineNumbers) {
        // The number uses its fixed font and comes before the text on the same line.
        target.setFontName(LineNumberFont);
        target.print(PrintLineNumber(number));
    }
    target.setFontName(settings.fontName);
    const LineKind kind = ClassifyLineBytes(bytes, {}, rules);
    // Each line sets both styles from its own kind, so a comment does not leave the next line
    // italic.
    target.setFontItalic(kind == LineKind::Comment && settings.italicComments);
    target.setFontBold(kind == LineKind::Function && settings.boldFunctions);
    PrintLineWithWordWrap(target, QString::fromUtf8(bytes), PrintWrapWidth);
    // Reset afterwards so the footer prints plain.
    target.setFontBold(false);
    target.setFontItalic(false);
}

}  // namespace

PrintResult PrintTextFile(PrintTarget& target, const QString& fileName, const PrintSettings& settings,
                          JobContext* job) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The heading is printed even when the file cannot be opened, but the document is not
        // ended.
        PrintHeading(target, settings);
        return PrintResult::CantOpen;
    }
    return PrintTextFile(target, file, settings, job);
}

PrintResult PrintTextFile(PrintTarget& target, QFile& file, const PrintSettings& settings, JobContext* job) {
    PrintHeading(target, settings);
    // An extra blank line between heading and body.
    target.endLine();
    const OutlineRules rules = OutlineRulesFor(settings.sourceName, 0);
    const qint64 total = file.size();
    qint64 number = 0;
    // Line numbers start at 1; the handler returns false to stop on request or once the target has
    // failed.
    const bool whole = ForEachFileLine(file, [&](QByteArrayView bytes) {
        PrintBodyLine(target, settings, rules, bytes, ++number);
        if (job) {
            // pos() is the end of the last block read, so within a large file progress jumps a
            // block at a time.
            job->progress(file.pos(), total);
            if (job->stopRequested())
                return false;
        }
        return !target.failed();
    });
    if (!whole)
        return target.failed() ? PrintResult::Failed : PrintResult::Stopped;
    // A read error ends ForEachFileLine like the end of the file, so it is caught here.
    if (file.error() != QFileDevice::NoError)
        return PrintResult::Failed;
    // Two blank lines before the footer.
    target.endLine();
    target.endLine();
    target.printLine(settings.footer);
    // The failure flag is checked after endDoc too, since flushing the last line can break to a
    // page the device refuses.
    if (!target.endDoc() || target.failed())
        return PrintResult::Failed;
    return PrintResult::Printed;
}

void PrintLineWithWordWrap(PrintTarget& target, const QString& text, qsizetype width) {
    // A line shorter than the width, or any line when there is no limit, prints whole after one
    // space.
    if (text.size() < width || width <= 0) {
        target.printLine(QLatin1Char(' ') + text);
        return;
    }
    // Example with width 100: 250 characters give pieces 0–99, 100–199 and 200–249, the later two
    // after a tab and two spaces; exactly 100 characters give one piece.
    for (qsizetype at = 0; at < text.size(); at += width) {
        const QString piece = text.mid(at, width);
        target.printLine((at == 0 ? QStringLiteral(" ") : QStringLiteral("\t  ")) + piece);
    }
}

QString PrintLineNumber(qint64 line) {
    // Five is only the minimum field width: 123456 gives "123456 ".
    return QStringLiteral("%1 ").arg(line, 5);
}

QString PrintDateText(const QDateTime& when) {
    // The C locale keeps English day and month names whatever the system language.
    return QLocale::c().toString(when, QStringLiteral("ddd, d-MMM-yyyy HH:mm:ss"));
}

QString FooterDateText(const QDateTime& when) {
    // Differs from PrintDateText only by the comma before the time.
    return QLocale::c().toString(when, QStringLiteral("ddd, d-MMM-yyyy, HH:mm:ss"));
}

QString CantOpenForPrintingText(const QString& fileName) {
    return QStringLiteral("Cant open the file ' ") + fileName + QStringLiteral("' for printing.");
}

}  // namespace mirel
