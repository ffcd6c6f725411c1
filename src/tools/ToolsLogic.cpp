/*
 * Holds the file tools' shared opening and error reporting, the binary strings extraction and the
 * function header listing. ExtractBinaryStrings reads its input in 1 MiB blocks, carries a
 * printable run across block ends, and writes each block's finished runs through a QSaveFile that
 * replaces the output only when committed at the end. ListFunctionHeaders splits a text into lines
 * and tests each with IsFunctionHeader. The job may be null, and then nothing is reported and
 * nothing can stop the work.
 */
#include "tools/ToolsLogic.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cerrno>

#include "app/BackgroundJob.h"
#include "tools/FormatTools.h"

namespace mirel {

namespace {

constexpr qint64 BlockSize = qint64(1) << 20;

// With no job, a stop is never asked for.
bool StopRequested(const JobContext* job) { return job && job->stopRequested(); }

// Both ends count, so 31 and 127 are printable, while tab, CR and LF are not.
bool IsPrintable(unsigned char byte) { return byte >= 31 && byte <= 127; }

}  // namespace

// The number is the QFileDevice::FileError value, not an errno code, unlike the ENOENT that
// OpenToolFiles gives for a path that is not a regular file.
ToolFailure ToolFailureOf(const QFileDevice& file) { return {static_cast<int>(file.error()), file.errorString()}; }

std::optional<ToolFailure> OpenToolFiles(QFile& input, QSaveFile& output) {
    // Checked first, so a missing path or a directory fails with ENOENT before anything is opened.
    if (!QFileInfo(input.fileName()).isFile())
        return ToolFailure{ENOENT, QStringLiteral("Not a regular file")};
    if (!input.open(QIODevice::ReadOnly))
        return ToolFailureOf(input);
    // The output is tried only after the input opened.
    if (!output.open(QIODevice::WriteOnly))
        return ToolFailureOf(output);
    return std::nullopt;
}

std::optional<ToolFailure> ExtractBinaryStrings(const QString& inputFile, const QString& outputFile, JobContext* job) {
    QFile input(inputFile);
    QSaveFile output(outputFile);
    if (auto failure = OpenToolFiles(input, output))
        return failure;

    const qint64 fileLength = input.size();
    // Left uninitialized; only the first `got` bytes of each read are looked at.
    QByteArray block(BlockSize, Qt::Uninitialized);
    // Outlives each block, so a run split across two blocks is joined before it is judged.
    QByteArray run;
    QByteArray text;
    qint64 done = 0;
    // Turned off by the first unprintable byte; it decides how the final run is treated.
    bool wholeFileIsOneRun = true;
    const auto endRun = [&] {
        // A run is kept only from four bytes up: "abc" followed by a zero byte is dropped, while
        // "abcd" becomes "abcd\r\n". An empty run, as between two unprintable bytes, adds nothing.
        if (run.size() > 3)
            text += run + "\r\n";
        run.clear();
    };
    for (;;) {
        if (StopRequested(job)) {
            // A stop discards the temporary output and reports no failure, so an existing output
            // file stays as it was.
            output.cancelWriting();
            return std::nullopt;
        }
        const qint64 got = input.read(block.data(), BlockSize);
        if (got < 0)
            return ToolFailureOf(input);
        if (got == 0)
            break;
        // Each block writes only the runs it finished; the run still open goes on into the next
        // block.
        text.clear();
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
        for (qint64 at = 0; at < got;) {
            if (IsPrintable(bytes[at])) {
                const qint64 start = at;
                while (at < got && IsPrintable(bytes[at]))
                    ++at;
                run.append(block.constData() + start, at - start);
                continue;
            }
            wholeFileIsOneRun = false;
            endRun();
            ++at;
        }
        // A short write counts as a failure, and returning drops the uncommitted output.
        if (output.write(text) != text.size())
            return ToolFailureOf(output);
        done += got;
        // Progress is in bytes read against the size found at open.
        if (job)
            job->progress(done, fileLength);
    }
    // A file of printable bytes alone is shown whole, even when it is shorter than a run.
    if (wholeFileIsOneRun ? !run.isEmpty() : run.size() > 3) {
        run += "\r\n";
        if (output.write(run) != run.size())
            return ToolFailureOf(output);
    }
    // Only the commit replaces the output file.
    if (!output.commit())
        return ToolFailureOf(output);
    return std::nullopt;
}

namespace {

// The first word of a line as the header listing sees it: what stands before the first
// blank, trimmed of blanks; empty when the line has no blank.
QStringView FirstWord(QStringView line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    QStringView word = line.first(blank);
    while (!word.isEmpty() && word.back() == QLatin1Char(' '))
        word.chop(1);
    while (!word.isEmpty() && word.front() == QLatin1Char(' '))
        word = word.sliced(1);
    return word;
}

bool IsFunctionHeader(QStringView line) {
    static const std::array<QLatin1StringView, 4> basicWords = {
        QLatin1StringView("Public"), QLatin1StringView("Private"), QLatin1StringView("Function"),
        QLatin1StringView("Sub")};
    static const std::array<QLatin1StringView, 9> cWords = {
        QLatin1StringView("int"),      QLatin1StringView("void"),   QLatin1StringView("BOOL"),
        QLatin1StringView("static"),   QLatin1StringView("char"),   QLatin1StringView("unsigned"),
        QLatin1StringView("byte"),     QLatin1StringView("double"), QLatin1StringView("float")};
    // An indented line, or one with no blank at all, gives an empty word and is never a header.
    const QStringView word = FirstWord(line);
    if (word.isEmpty())
        return false;
    // Basic words are compared case-sensitively and need nothing more: "Private x As Long" counts,
    // "public Sub" does not.
    for (QLatin1StringView basic : basicWords)
        if (word == basic)
            return true;
    for (QLatin1StringView c : cWords)
        if (word == c)
            return line.contains(QLatin1Char('(')) && !line.contains(QLatin1Char(';'));
    return false;
}

}  // namespace

QString ListFunctionHeaders(const QString& text, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString listing;
    qint64 headers = 0;
    qint64 lineNumber = 0;
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        // A line ends at CR or LF; the CR LF pair is merged below so it ends only one line.
        while (end < all.size() && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = all.sliced(start, end - start);
        // One-based, and empty lines are counted too, so the numbers match the lines of the text.
        ++lineNumber;
        if (IsFunctionHeader(line)) {
            ++headers;
            listing += QString::number(headers).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" at line ") +
                       QString::number(lineNumber).rightJustified(4, QLatin1Char('0')) + QStringLiteral("  ");
            listing += line;
            listing += lineBreak;
        }
        if (end < all.size() && all[end] == QLatin1Char('\r') && end + 1 < all.size() &&
            all[end + 1] == QLatin1Char('\n'))
            ++end;
        // A break at the very end of the text leaves start equal to the size, so no empty last
        // line is counted.
        start = end + 1;
        // The stop flag and progress are checked once every 65536 lines, with progress measured in
        // characters; a stop returns the listing made so far.
        if (job && (lineNumber & 0xFFFF) == 0) {
            if (job->stopRequested())
                break;
            job->progress(start, all.size());
        }
    }
    return listing;
}

}  // namespace mirel
