#include "contents/modAutoContents.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "app/BackgroundJob.h"
#include "app/ByteEncoding.h"
#include "app/modLog.h"
#include "document/DocumentFile.h"
#include "ui/DisplayFormat.h"

namespace mirel {

namespace {

// Progress and the stop flag are looked at every so many lines, as the status bar has
// always counted them.
constexpr qint64 ProgressEvery = 122;
constexpr qint64 ReadBlock = 4 * 1024 * 1024;

QByteArrayView TrimSpaces(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

// "'", "*", "#", "&&", "//", "/*" or "<!" in front: a comment in one language or another.
bool StartsAsComment(QByteArrayView text) {
    const char first = text[0];
    const char second = text.size() > 1 ? text[1] : '\0';
    switch (first) {
    case '\'':
    case '*':
    case '#': return true;
    case '&': return second == '&';
    case '/': return second == '/' || second == '*';
    case '<': return second == '!';
    default: return false;
    }
}

// Up to the first space (a tab counts as spaces); the whole line when that is nothing.
QByteArrayView FirstWord(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
        ++at;
    if (at == 0 || at == line.size())
        return line;
    return line.first(at);
}

bool IsDefinitionWord(QByteArrayView word) {
    static constexpr std::array<std::string_view, 15> Words = {
        "Public", "Private", "Function", "Sub", "PROCEDURE", "int", "void", "BOOL",
        "static", "FILE", "char", "unsigned", "byte", "double", "float"};
    // Most lines of a long text are no definition: their first word is too long or too short.
    if (word.size() < 3 || word.size() > 9)
        return false;
    const std::string_view text(word.data(), static_cast<std::size_t>(word.size()));
    return std::find(Words.begin(), Words.end(), text) != Words.end();
}

bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView prefix) {
    return text.size() >= prefix.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool IsAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first `width` characters of a line that holds more than ASCII there: UTF-8 when the
// bytes read so, else one character a byte.
QString LeadingCharacters(QByteArrayView line, int width) {
    const QByteArrayView head = line.first(std::min<qsizetype>(line.size(), qsizetype(width) * 4));
    Utf8Validator utf8;
    const QString text = utf8.feed(head.data(), static_cast<std::size_t>(head.size()))
                             ? QString::fromUtf8(head)
                             : DecodeWindows1252(head.data(), static_cast<std::size_t>(head.size()));
    return text.left(width);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameStart(QByteArrayView line, QByteArrayView previous, int width) {
    const QByteArrayView a = line.first(std::min<qsizetype>(line.size(), width));
    const QByteArrayView b = previous.first(std::min<qsizetype>(previous.size(), width));
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    }
    return QString::compare(LeadingCharacters(line, width), LeadingCharacters(previous, width),
                            Qt::CaseInsensitive) == 0;
}

QString EntryText(QByteArrayView bytes, bool utf8) {
    QString text = utf8 ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes.data(), static_cast<std::size_t>(bytes.size()));
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    return text;
}

// Splits what it is fed into lines ended by CR LF, a lone CR or a lone LF, a CR LF split
// between two blocks included. Each line goes to `take` as a view valid for that call.
class LineSplitter {
public:
    template <class Take>
    void feed(QByteArrayView block, Take&& take) {
        const char* p = block.data();
        const char* end = p + block.size();
        if (m_afterCr && p < end && *p == '\n')
            ++p;  // the LF of a CR LF that the last block ended in the middle of
        m_afterCr = false;
        // The next CR and the next LF, each found once, so the block is scanned twice at most.
        const char* nextCr = Find(p, end, '\r');
        const char* nextLf = Find(p, end, '\n');
        while (p < end) {
            if (nextCr < p)
                nextCr = Find(p, end, '\r');
            if (nextLf < p)
                nextLf = Find(p, end, '\n');
            const char* stop = std::min(nextCr, nextLf);
            if (stop == end) {
                m_carry.append(p, end - p);
                return;
            }
            deliver(QByteArrayView(p, stop - p), take);
            p = stop + 1;
            if (*stop == '\r') {
                if (p == end)
                    m_afterCr = true;
                else if (*p == '\n')
                    ++p;
            }
        }
    }
    // The last line, when the text does not end with a line break.
    template <class Take>
    void finish(Take&& take) {
        if (!m_carry.isEmpty())
            take(QByteArrayView(m_carry));
        m_carry.clear();
    }

private:
    static const char* Find(const char* from, const char* end, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    }
    template <class Take>
    void deliver(QByteArrayView piece, Take& take) {
        if (m_carry.isEmpty()) {
            take(piece);
            return;
        }
        m_carry.append(piece);
        take(QByteArrayView(m_carry));
        m_carry.clear();
    }

    QByteArray m_carry;  // a line begun in an earlier block
    bool m_afterCr = false;
};

LineKind ClassifyAfter(QByteArrayView line, QByteArrayView previousStart, bool previousBlank,
                       const OutlineRules& rules);

// Walks the lines of a file, classifying each against the one before.
class OutlineBuilder {
public:
    OutlineBuilder(const OutlineFilter& filter, const OutlineRules& rules, JobContext* job)
        : m_filter(filter), m_rules(rules), m_job(job) {
        // Enough of the line before for the line-change comparison, whatever its encoding.
        m_keep = std::max<qsizetype>(qsizetype(rules.lineChangeWidth) * 4, 1);
    }

    // False once the job asks to stop.
    bool take(QByteArrayView line) {
        ++m_lines;
        if (m_lines == 1 && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);  // the byte-order mark is no text
        const LineKind kind =
            ClassifyAfter(line, QByteArrayView(m_previous.data(), qsizetype(m_previous.size())), m_previousBlank, m_rules);
        if (kind != LineKind::None && m_filter.shows(kind))
            m_kept.push_back({m_lines, QByteArray(line.data(), line.size()), kind});
        m_previousBlank = TrimSpaces(line).isEmpty();
        m_previous.assign(line.data(), static_cast<std::size_t>(std::min(line.size(), m_keep)));
        if (m_lines % ProgressEvery != 0 || !m_job)
            return true;
        m_job->progress(m_lines, std::numeric_limits<qint64>::max());
        return !m_job->stopRequested();
    }

    void finish(Outline& outline, bool utf8) {
        outline.lines = m_lines;
        outline.entries.reserve(m_kept.size());
        for (const Kept& kept : m_kept)
            outline.entries.push_back({kept.line, EntryText(kept.bytes, utf8), kept.kind});
        m_kept.clear();
    }

private:
    struct Kept {
        qint64 line;
        QByteArray bytes;
        LineKind kind;
    };

    OutlineFilter m_filter;
    OutlineRules m_rules;
    JobContext* m_job;
    qsizetype m_keep = 0;
    qint64 m_lines = 0;
    bool m_previousBlank = true;  // the line before the first counts as blank
    std::string m_previous;  // its capacity stays: no allocation per line
    std::vector<Kept> m_kept;
};

}  // namespace

QString LineKindName(LineKind kind) {
    switch (kind) {
    case LineKind::Comment: return KindComment;
    case LineKind::Function: return KindFunction;
    case LineKind::Header: return KindHeader;
    case LineKind::LineChanged: return KindLineChanged;
    case LineKind::None: break;
    }
    return QString();
}

OutlineRules OutlineRulesFor(const QString& fileName, int lineChangeWidth) {
    OutlineRules rules;
    rules.html = fileName.contains(QLatin1String(".HTM"), Qt::CaseInsensitive);
    rules.lineChangeWidth = lineChangeWidth > 0 ? lineChangeWidth : DefaultLineChangeWidth;
    return rules;
}

LineKind ClassifyLineBytes(QByteArrayView line, QByteArrayView previousLine, const OutlineRules& rules) {
    return ClassifyAfter(line, previousLine, TrimSpaces(previousLine).isEmpty(), rules);
}

namespace {

// `previousStart` needs to hold no more of the line before than its first characters.
LineKind ClassifyAfter(QByteArrayView line, QByteArrayView previousStart, bool previousBlank,
                       const OutlineRules& rules) {
    const QByteArrayView trimmed = TrimSpaces(line);
    if (trimmed.isEmpty())
        return LineKind::None;
    if (StartsAsComment(trimmed))
        return LineKind::Comment;
    const QByteArrayView word = FirstWord(line);
    if (IsDefinitionWord(word))
        return LineKind::Function;
    if (rules.html && StartsWithIgnoringCase(TrimSpaces(word), "<H"))
        return LineKind::Function;
    if (previousBlank)
        return LineKind::Header;
    if (!SameStart(line, previousStart, rules.lineChangeWidth))
        return LineKind::LineChanged;
    return LineKind::None;
}

}  // namespace

QString ClassifyLine(const QString& line, const QString& previousLine, const QString& fileName,
                     int lineChangeWidth) {
    return LineKindName(ClassifyLineBytes(line.toUtf8(), previousLine.toUtf8(),
                                          OutlineRulesFor(fileName, lineChangeWidth)));
}

bool OutlineFilter::shows(LineKind kind) const {
    switch (kind) {
    case LineKind::Comment: return comments;
    case LineKind::Function: return functions;
    case LineKind::Header: return headings;
    case LineKind::LineChanged: return lineChanges;
    case LineKind::None: break;
    }
    return false;
}

Outline FillAutoContents(const QString& fileName, const OutlineFilter& filter, int lineChangeWidth, JobContext* job) {
    Outline outline;
    FileBlockReader reader;
    if (!reader.open(fileName)) {
        WriteLog(OutlineErrorText(fileName));
        return outline;
    }
    OutlineBuilder builder(filter, OutlineRulesFor(fileName, lineChangeWidth), job);
    LineSplitter splitter;
    Utf8Validator utf8;
    QByteArray block(std::clamp<qint64>(reader.size() + 1, 4096, ReadBlock), Qt::Uninitialized);
    bool going = true;
    const auto take = [&](QByteArrayView line) {
        if (going)
            going = builder.take(line);
    };
    for (;;) {
        const qint64 got = reader.read(block.data(), block.size());
        if (got < 0) {
            WriteLog(OutlineErrorText(fileName));
            return outline;
        }
        if (got == 0)
            break;
        utf8.feed(block.constData(), static_cast<std::size_t>(got));
        splitter.feed(QByteArrayView(block.constData(), got), take);
        if (!going || (job && job->stopRequested()))
            return outline;
    }
    splitter.finish(take);
    if (!going)
        return outline;
    builder.finish(outline, utf8.finish());
    outline.read = true;
    return outline;
}

QString OutlineLineNumber(qint64 line) { return QStringLiteral("%1").arg(line, 4, 10, QLatin1Char('0')); }

QString OutlineProgressText(qint64 line) {
    return QStringLiteral("Gettings Contents at line #") + FormatThousands(line) + QLatin1Char(' ');
}

QString OutlineDoneText(qint64 entries, qint64 lines) {
    return QStringLiteral("Created ") + QString::number(entries) + QStringLiteral(" contents headings from ") +
           FormatThousands(lines) + QStringLiteral(" lines ");
}

QString OutlineErrorText(const QString& fileName) {
    return QStringLiteral("Error in Autocontents reading file '") + fileName + QLatin1Char('\'');
}

}  // namespace mirel
