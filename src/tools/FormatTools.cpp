/*
 * Implements the whole-text transforms behind the Format and Insert commands. The line tools walk
 * the text with ForEachLine, which cuts it at CR LF, lone CR and lone LF. Each appends every kept
 * line, plus the text's own break from LineBreakOf, to a result reserved up front. Long loops look
 * at their JobContext only every CheckEvery characters, through GoOn, which reports progress and
 * returns false on a stop request. On that false the tool returns an empty QString. The rest are
 * plain string helpers.
 */
#include "tools/FormatTools.h"

#include <QStringMatcher>

#include <algorithm>

#include "app/BackgroundJob.h"
#include "tools/modString.h"

namespace mirel {

namespace {

// How many characters a tool handles between two looks at its job.
constexpr qsizetype CheckEvery = qsizetype(1) << 20;

// Reports progress; false when the job asks the tool to stop.
bool GoOn(JobContext* job, qsizetype done, qsizetype total) {
    // A null job, as when a tool is called directly, never stops and reports nothing.
    if (!job)
        return true;
    if (job->stopRequested())
        return false;
    job->progress(done, total);
    return true;
}

bool IsLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Calls `line` for each line of the text read with one more line break after it, so the
// part after the last line break is a line too, even when it is empty. False when the
// job asked to stop. The next CR and the next LF are each looked for with the library's
// vectorised search, and looked for again only once passed.
template <class Line>
bool ForEachLine(QStringView text, JobContext* job, Line line) {
    const qsizetype size = text.size();
    // A missing character counts as found at size, so the smaller of the two positions is size
    // exactly when no break is left.
    const auto next = [&](QChar c, qsizetype from) {
        const qsizetype at = text.indexOf(c, from);
        return at < 0 ? size : at;
    };
    qsizetype nextCr = next(QLatin1Char('\r'), 0);
    qsizetype nextLf = next(QLatin1Char('\n'), 0);
    qsizetype start = 0;
    qsizetype nextCheck = CheckEvery;
    while (true) {
        const qsizetype end = std::min(nextCr, nextLf);
        if (end == size)
            break;
        line(text.sliced(start, end - start));
        start = end + 1;
        // A CR directly followed by LF ends one line, so start skips both. For "a\r\nb\n" the
        // first line is "a" and start jumps from 2 to 3. The LF at 4 then gives "b", and the slice
        // from 5 is the empty last line.
        if (end == nextCr && nextLf == end + 1)
            start = end + 2;  // CR LF is one line break
        // Only a position already passed is searched again, from start, so each character is
        // scanned at most once for each search character.
        if (nextCr < start)
            nextCr = next(QLatin1Char('\r'), start);
        if (nextLf < start)
            nextLf = next(QLatin1Char('\n'), start);
        if (start >= nextCheck) {
            if (!GoOn(job, start, size))
                return false;
            nextCheck = start + CheckEvery;
        }
    }
    // The part after the last break is always passed on, and it is empty when the text ends with a
    // break.
    line(text.sliced(start));
    return GoOn(job, size, size);
}

// Every `from` of the text replaced by `to` (which may be empty), copying the runs in
// between whole.
QString ReplaceCharacter(const QString& text, QChar from, QStringView to, JobContext* job) {
    QString result;
    // When the replacement is longer than one character, one extra sixteenth is reserved: 1600
    // characters reserve 1700.
    result.reserve(text.size() + (to.size() > 1 ? text.size() / 16 : 0));
    qsizetype start = 0;
    qsizetype nextCheck = CheckEvery;
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from, start)) {
        result.append(QStringView(text).sliced(start, at - start));
        result.append(to);
        start = at + 1;
        if (start >= nextCheck) {
            if (!GoOn(job, start, text.size()))
                return QString();
            nextCheck = start + CheckEvery;
        }
    }
    result.append(QStringView(text).sliced(start));
    return GoOn(job, text.size(), text.size()) ? result : QString();
}

// Trims only spaces, never tabs, so a line of tabs is not blank to DeleteLines' modes 4, 5 and 7.
QStringView TrimBlanks(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && line[end - 1] == QLatin1Char(' '))
        --end;
    return line.sliced(begin, end - begin);
}

QString Reserved(const QString& text) {
    QString result;
    // Room for the text plus a thirty-second and two more: 3200 characters reserve 3302.
    result.reserve(text.size() + text.size() / 32 + 2);
    return result;
}

}  // namespace

QString LineBreakOf(const QString& text, const QString& fallback) {
    // CR LF anywhere wins even over lone CRs or LFs elsewhere, so "a\r\nb\nc" gives DosLineEnd.
    if (HasDosLineEnds(text))
        return DosLineEnd;
    const bool cr = text.contains(QLatin1Char('\r'));
    const bool lf = text.contains(QLatin1Char('\n'));
    if (cr && !lf)
        return MacLineEnd;
    return lf ? UnixLineEnd : fallback;
}

bool HasDosLineEnds(const QString& text) { return text.contains(DosLineEnd); }

QString LineEndingsLogLine(const QString& text, const QString& target) {
    if (target == DosLineEnd)
        return QStringLiteral("Converting file to DOS format");
    // The source format is named from the presence of CR LF alone, so a to-Unix conversion of text
    // without CR LF is called "from MAC".
    const bool dos = HasDosLineEnds(text);
    if (target == MacLineEnd)
        return dos ? QStringLiteral("Converting file from DOS format to MAC")
                   : QStringLiteral("Converting file from Unix format to MAC");
    return dos ? QStringLiteral("Converting file from DOS format to Unix")
               : QStringLiteral("Converting file from MAC format to Unix");
}

QString ConvertLineEndings(const QString& text, const QString& target, JobContext* job) {
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    if (target == DosLineEnd)
        return ReplaceCharacter(text, text.contains(lf) ? lf : cr, DosLineEnd, job);
    const bool dos = HasDosLineEnds(text);
    // With CR LF present every LF is dropped, leaving the CRs as the breaks.
    if (target == MacLineEnd)
        return ReplaceCharacter(text, lf, dos ? QStringView() : QStringView(MacLineEnd), job);
    return ReplaceCharacter(text, cr, dos ? QStringView() : QStringView(UnixLineEnd), job);
}

QString ConvertCase(const QString& text, int mode, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString result = Reserved(text);
    // Upper case moves 'a' to 'z' by -32; lower case moves 'A' to 'Z' by +32.
    const char16_t from = mode == 0 ? u'a' : u'A';
    const int shift = mode == 0 ? 'A' - 'a' : 'a' - 'A';
    const bool done = ForEachLine(text, job, [&](QStringView line) {
        // Plain ASCII, by far the most common, is mapped in place; any other line goes
        // through the full case mapping, which may change its length (German sharp s).
        const qsizetype at = result.size();
        result += line;
        QChar* const begin = result.data() + at;
        QChar* const end = result.data() + result.size();
        for (QChar* c = begin; c != end; ++c) {
            const char16_t u = c->unicode();
            if (u >= 128) {
                // The line is cut from the result and mapped again whole from the view into the
                // original text, which the truncate does not touch.
                result.truncate(at);
                result += mode == 0 ? line.toString().toUpper() : line.toString().toLower();
                break;
            }
            if (u >= from && u <= from + 25)
                *c = QChar(u + shift);
        }
        result += lineBreak;
    });
    return done ? result : QString();
}

QString TrimLines(const QString& text, bool leading, bool trailing, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString result = Reserved(text);
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const bool done = ForEachLine(text, job, [&](QStringView line) {
        qsizetype begin = 0;
        qsizetype end = line.size();
        while (leading && begin < end && blank(line[begin]))
            ++begin;
        while (trailing && end > begin && blank(line[end - 1]))
            --end;
        const qsizetype at = result.size();
        result += line.sliced(begin, end - begin);
        QChar* const kept = result.data() + result.size();
        for (QChar* c = result.data() + at; c != kept; ++c)
            if (*c == QLatin1Char('\t'))
                *c = QLatin1Char(' ');
        result += lineBreak;
    });
    return done ? result : QString();
}

QString RemoveCharacter(const QString& text, const QString& character) {
    if (character == DosLineEnd)
        return ReplaceLineBreaks(text);
    QString result = text;
    return result.remove(character);
}

QString PrintableRunsOf(const QString& text, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString result;
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype nextCheck = CheckEvery;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size) {
            const char16_t c = text[i].unicode();
            // Codes 31 to 127 count as printable, so tab, CR and LF each end a run.
            if (c >= 31 && c <= 127)
                continue;
        }
        // Only runs of four or more survive: "ab\x01cdef" yields "cdef" and a break.
        if (i - start > 3) {
            result += QStringView(text).sliced(start, i - start);
            result += lineBreak;
        }
        start = i + 1;
        if (i >= nextCheck) {
            if (!GoOn(job, i, size))
                return QString();
            nextCheck = i + CheckEvery;
        }
    }
    return GoOn(job, size, size) ? result : QString();
}

QString DeleteLines(const QString& text, const QString& pattern, int mode, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    const QStringMatcher matcher(pattern, Qt::CaseSensitive);
    const auto keep = [&](QStringView line) {
        switch (mode) {
        case 0: return matcher.indexIn(line) < 0;
        case 1: return matcher.indexIn(line) >= 0;
        case 2: return !line.startsWith(pattern);
        case 3: return line.startsWith(pattern);
        // Only spaces around the line are left out of the end comparison.
        case 4: return !TrimBlanks(line).endsWith(pattern);
        case 5: return TrimBlanks(line).endsWith(pattern);
        case 7: return !TrimBlanks(line).isEmpty();
        // Any other mode keeps no line, so the result is empty.
        default: return false;
        }
    };
    QString result = Reserved(text);
    const bool done = ForEachLine(text, job, [&](QStringView line) {
        if (!keep(line))
            return;
        result += line;
        result += lineBreak;
    });
    return done ? result : QString();
}

QString BoxedText(const QString& text, const QString& lineBreak) {
    // For "Hi" this gives six dashes: "------", "  Hi  ", "------", each followed by the line
    // break.
    const QString dashes(text.size() + 4, QLatin1Char('-'));
    return dashes + lineBreak + QStringLiteral("  ") + text + QStringLiteral("  ") + lineBreak + dashes + lineBreak;
}

QString InsertableText(const QString& fileText, const QString& lineBreak) {
    if (fileText.isEmpty() || IsLineEnd(fileText.back()))
        return fileText;
    // Adds the file's own break, falling back to lineBreak only when it has none: "a\rb" becomes
    // "a\rb\r".
    return fileText + LineBreakOf(fileText, lineBreak);
}

bool IsProgramFileName(const QString& fileName) {
    // Only the last three characters count and no dot is required, so "setupexe" matches too.
    const QString end = fileName.right(3);
    return end.compare(QLatin1String("EXE"), Qt::CaseInsensitive) == 0 ||
           end.compare(QLatin1String("DLL"), Qt::CaseInsensitive) == 0;
}

}  // namespace mirel
