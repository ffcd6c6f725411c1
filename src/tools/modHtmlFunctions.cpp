#include "tools/modHtmlFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/BackgroundJob.h"
#include "tools/FormatTools.h"
#include "tools/modString.h"

namespace mirel {

namespace {

// How many characters a scan looks at between two looks at the stop flag.
constexpr qsizetype StopCheckInterval = qsizetype(1) << 20;

bool Poll(JobContext* job, qsizetype done, qsizetype total) {
    if (!job || done % StopCheckInterval != 0)
        return false;
    job->progress(done, total);
    return job->stopRequested();
}

bool EndsWord(QChar c) {
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case 11:
    case '\r':
    case '\n':
    case '"':
        return true;
    default:
        return false;
    }
}

bool UrlStartsAt(QStringView text, qsizetype at) {
    const QChar first = text[at];
    if (first != QLatin1Char('h') && first != QLatin1Char('f'))
        return false;
    const QStringView rest = text.sliced(at);
    return rest.startsWith(QLatin1StringView("https://")) || rest.startsWith(QLatin1StringView("http://")) ||
           rest.startsWith(QLatin1StringView("ftp://"));
}

QStringView TrimBlanks(QStringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

}  // namespace

QList<TextSpan> FindUrls(QStringView text, JobContext* job) {
    QList<TextSpan> urls;
    qsizetype open = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (Poll(job, at, text.size()))
            return urls;
        if (UrlStartsAt(text, at))
            open = at;
        else if (open >= 0 && EndsWord(text[at])) {
            urls.append({open, at - open});
            open = -1;
        }
    }
    if (open >= 0)
        urls.append({open, text.size() - open});
    return urls;
}

QString ExtractUrls(const QString& text, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString result;
    for (const TextSpan& url : FindUrls(text, job)) {
        result += QStringView(text).sliced(url.start, url.length);
        if (url.start + url.length < text.size())
            result += lineBreak;
    }
    return result;
}

QString ExtractEmailAddresses(const QString& text, JobContext* job) {
    const QString lineBreak = LineBreakOf(text);
    QString result;
    // The address runs from the delimiter before its "@" (the start of the text when there
    // is none) to the delimiter after it, both included.
    qsizetype lastDelimiter = -1;
    qsizetype addressStart = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (Poll(job, at, text.size()))
            return result;
        const QChar c = text[at];
        if (c == QLatin1Char('@')) {
            addressStart = lastDelimiter < 0 ? 0 : lastDelimiter;
            continue;
        }
        if (!EndsWord(c))
            continue;
        lastDelimiter = at;
        if (addressStart < 0)
            continue;
        const QString address = ReplaceLineBreaks(text.mid(addressStart, at - addressStart + 1));
        result += TrimBlanks(address);
        result += lineBreak;
        addressStart = -1;
    }
    return result;
}

QString StripHtmlTags(const QString& text, JobContext* job) {
    QString result;
    result.reserve(text.size());
    bool insideTag = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (Poll(job, at, text.size()))
            return result;
        const QChar c = text[at];
        if (c == QLatin1Char('<'))
            insideTag = true;
        else if (c == QLatin1Char('>'))
            insideTag = false;
        else if (!insideTag)
            result += c;
    }
    return result.replace(QLatin1StringView("&nbsp;"), QLatin1StringView("  "));
}

QString EscapeHtml(QStringView text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1StringView("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1StringView("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1StringView("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString LinkifyLine(const QString& line) {
    const QStringView text(line);
    QString result;
    qsizetype done = 0;
    for (const TextSpan& url : FindUrls(text)) {
        result += EscapeHtml(text.sliced(done, url.start - done));
        // A double quote ends a URL, so none can close the quoted address early.
        const QString address = EscapeHtml(text.sliced(url.start, url.length));
        result += QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + address + QStringLiteral("</a>");
        done = url.start + url.length;
    }
    result += EscapeHtml(text.sliced(done));
    return result + QStringLiteral("<BR>");
}

namespace {

// The lines of a file read in large blocks; a line ends at CR LF, a lone CR or a lone LF.
class LineReader {
public:
    explicit LineReader(QFile& file) : m_file(file) {}

    // The next line without its line break; false at the end of the file or on a failure.
    bool next(QByteArray& line) {
        for (;;) {
            if (const qsizetype end = Break(); end >= 0) {
                line = m_buffer.sliced(m_start, end - m_start);
                m_start = end + 1;
                if (m_buffer[end] == '\r' && m_start < m_buffer.size() && m_buffer[m_start] == '\n')
                    ++m_start;
                m_scanned = m_start;
                return true;
            }
            if (m_atEnd) {
                if (m_start >= m_buffer.size())
                    return false;
                line = m_buffer.sliced(m_start);
                m_start = m_scanned = m_buffer.size();
                return true;
            }
            Fill();
        }
    }
    // The break that ends the first line, reading ahead to it; LF when there is none. Call
    // it before the first next().
    QByteArray firstLineBreak() {
        for (;;) {
            if (const qsizetype end = Break(); end >= 0)
                return m_buffer[end] == '\r' && end + 1 < m_buffer.size() && m_buffer[end + 1] == '\n' ? "\r\n" : "\n";
            if (m_atEnd)
                return "\n";
            Fill();
        }
    }
    bool failed() const { return m_failed; }
    qint64 bytesRead() const { return m_read; }

private:
    // Where the current line's break is; -1 while more must be read to know (a CR at the
    // end of what was read may be the first half of CR LF).
    qsizetype Break() {
        while (m_scanned < m_buffer.size() && m_buffer[m_scanned] != '\r' && m_buffer[m_scanned] != '\n')
            ++m_scanned;
        if (m_scanned >= m_buffer.size())
            return -1;
        if (m_buffer[m_scanned] == '\r' && m_scanned + 1 == m_buffer.size() && !m_atEnd)
            return -1;
        return m_scanned;
    }
    void Fill() {
        m_buffer.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
        const qsizetype kept = m_buffer.size();
        m_buffer.resize(kept + BlockSize);
        const qint64 got = m_file.read(m_buffer.data() + kept, BlockSize);
        m_buffer.resize(kept + std::max<qint64>(got, 0));
        m_failed = m_failed || got < 0;
        m_atEnd = got <= 0;
        m_read += std::max<qint64>(got, 0);
    }

    static constexpr qint64 BlockSize = qint64(1) << 20;
    QFile& m_file;
    QByteArray m_buffer;
    qsizetype m_start = 0;    // where the next line starts
    qsizetype m_scanned = 0;  // how far a line break was looked for
    bool m_atEnd = false;
    bool m_failed = false;
    qint64 m_read = 0;
};

// A page is written in pieces of about this size.
constexpr qsizetype PageWriteSize = qsizetype(1) << 20;

}  // namespace

std::optional<ToolFailure> ConvertToHtml(const QString& inputFile, const QString& outputFile, JobContext* job) {
    QFile input(inputFile);
    QSaveFile output(outputFile);
    if (auto failure = OpenToolFiles(input, output))
        return failure;
    LineReader reader(input);
    const QByteArray lineBreak = reader.firstLineBreak();
    QByteArray page;
    const auto writeLine = [&](const QByteArray& line) { page += line + lineBreak; };
    writeLine("<HTML>");
    writeLine("<HEAD><TITLE>" + EscapeHtml(QFileInfo(inputFile).fileName()).toUtf8());
    writeLine("</TITLE></HEAD>");
    writeLine("<BODY  bgcolor=white><P>");
    writeLine("<FONT color=black>");
    writeLine("");
    // Each byte read as one character and written back as that byte: the tags and entities
    // are ASCII, so the text keeps its own encoding.
    QByteArray line;
    while (reader.next(line)) {
        writeLine(LinkifyLine(QString::fromLatin1(line)).toLatin1());
        if (page.size() >= PageWriteSize) {
            if (output.write(page) != page.size())
                return ToolFailureOf(output);
            page.clear();
            if (job) {
                job->progress(reader.bytesRead(), input.size());
                if (job->stopRequested()) {
                    output.cancelWriting();
                    return std::nullopt;
                }
            }
        }
    }
    if (reader.failed())
        return ToolFailureOf(input);
    for (const char* end : {"</FONT>", "</P>", "</BODY>", "</HTML>", "", "", ""})
        writeLine(end);
    if (output.write(page) != page.size() || !output.commit())
        return ToolFailureOf(output);
    return std::nullopt;
}

}  // namespace mirel
