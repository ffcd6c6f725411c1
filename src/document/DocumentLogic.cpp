/*
 * Decides and words what the editor shows about a document: whether a name is rich text, a file
 * size in thousands and the question asked before a large file, the status bar's caret text, the
 * Windows-1252 conversion question, and the length of the longest line. LongLineBreaker breaks
 * over-long lines while a file streams in. Its state (the held tail of the unfinished line,
 * whether that line is being broken, the counts) carries from one feed call to the next, so blocks
 * must be fed in file order and finish called once at the end. BreakLongLines is one feed of the
 * whole text followed by finish.
 */
#include "document/DocumentLogic.h"

#include <QList>
#include <algorithm>

#include "ui/DisplayFormat.h"

namespace mirel {

bool IsRichTextName(const QString& fileName) {
    return fileName.right(3).compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0;
}

// Rounds halves to even: 1500 bytes gives whole 1 and rest 500 with whole odd, so 2; 2500 gives
// whole 2 and rest 500 with whole even, so 2; 2501 gives 3.
qint64 SizeInThousands(qint64 bytes) {
    const qint64 whole = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

std::optional<QString> LargeFileQuestion(const QString& fileName, qint64 bytes, int limitInThousands) {
    const qint64 size = SizeInThousands(bytes);
    // A limit of 0 stands for 1000 thousand bytes; a size equal to the limit asks nothing.
    const int limit = limitInThousands == 0 ? 1000 : limitInThousands;
    if (size <= limit)
        return std::nullopt;
    return fileName + QStringLiteral(" is ") + FormatThousands(size) + QStringLiteral("k\r\n") +
           QStringLiteral("Do you still want to view this file as text ?");
}

QString CaretPositionText(qint64 position, qint64 length, int line, int lines, bool showAscii,
                          const QString& characterAfter) {
    // At the end of the text there is no byte under the caret, so it reads "EOF"; elsewhere the
    // 0-based position is shown from 1.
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
    // Only the first code point counts, so a character outside the BMP (two UTF-16 units) shows
    // its full code. A NUL is shown as empty quotes rather than embedded in the text.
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

namespace {

const char* NextLineEnd(const char* p, const char* end) {
    return std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
}

}  // namespace

qint64 LongestLineLength(const char* data, qint64 size) {
    qint64 longest = 0;
    // p = lineEnd + 1 ends the loop once lineEnd reaches end, because p then passes end.
    const char* end = data + std::max<qint64>(size, 0);
    for (const char* p = data; p < end;) {
        const char* lineEnd = NextLineEnd(p, end);
        longest = std::max<qint64>(longest, lineEnd - p);
        p = lineEnd + 1;  // a CRLF counts as two line ends around an empty line: no longer
    }
    return longest;
}

// limit is at least 1 and width is kept between 1 and limit, so a piece is never empty and a
// broken line is never longer than the limit.
LongLineBreaker::LongLineBreaker(qint64 limit, qint64 width, QByteArrayView lineEnd, bool utf8)
    : m_limit(std::max<qint64>(limit, 1)),
      m_width(std::clamp<qint64>(width, 1, m_limit)),
      m_lineEnd(lineEnd.toByteArray()),
      m_utf8(utf8) {}

QByteArray LongLineBreaker::feed(const char* data, qint64 size) {
    QByteArray out;
    out.reserve(size + m_held.size() + 64);
    const char* end = data + std::max<qint64>(size, 0);
    for (const char* p = data; p < end;) {
        const char* lineEnd = NextLineEnd(p, end);
        // The fast path needs nothing held and the line to end inside this block; a line still
        // open at the block's end goes the slow way so that its length can be known.
        if (m_held.isEmpty() && !m_breaking && lineEnd < end && lineEnd - p <= m_limit) {
            // Whole lines within the limit, the common case, pass on in one copy.
            const char* run = p;
            do {
                m_longest = std::max<qint64>(m_longest, lineEnd - p);
                p = lineEnd + 1;
                lineEnd = NextLineEnd(p, end);
            } while (p < end && lineEnd < end && lineEnd - p <= m_limit);
            out.append(run, p - run);
            continue;
        }
        // Held back in pieces of at most the limit, so that a line of any length costs no
        // more than one pass over it.
        while (p < lineEnd) {
            // held never exceeds most + 1, because reaching it triggers breaking right away, so
            // take is always at least 1. Example with limit 100000 and width 2000: a line fills
            // held to 100001 bytes, breakHeld cuts it down to at most 2000, and from then on held
            // is refilled to 2001 and cut again.
            const qint64 most = m_breaking ? m_width : m_limit;
            const qint64 take = std::min<qint64>(lineEnd - p, most + 1 - m_held.size());
            m_held.append(p, take);
            p += take;
            m_lineLength += take;
            if (m_held.size() > most) {
                m_breaking = true;
                while (m_held.size() > m_width)
                    breakHeld(out);
            }
        }
        m_longest = std::max(m_longest, m_lineLength);
        // A line still open at the block's end stays in m_held with its length and breaking state,
        // for the next feed or for finish.
        if (lineEnd == end)
            break;
        // CR, LF and CR LF all end a line; the empty line between CR and LF changes nothing.
        out += m_held;
        // Only the one line-end byte is passed on; a CR LF pair is handled as two line ends.
        out += *lineEnd;
        m_held.clear();
        m_lineLength = 0;
        m_breaking = false;
        p = lineEnd + 1;
    }
    return out;
}

void LongLineBreaker::breakHeld(QByteArray& out) {
    // After a space or tab in the second half of the piece, so that no piece is tiny.
    qint64 cut = 0;
    // Example with width 2000: indices 1999 down to 1000 are searched, and a space at 1500 gives a
    // piece of 1501 bytes.
    for (qint64 i = m_width - 1; i >= m_width / 2 && cut == 0; --i) {
        if (m_held[i] == ' ' || m_held[i] == '\t')
            cut = i + 1;
    }
    if (cut == 0) {
        cut = m_width;
        // A UTF-8 character is at most four bytes: its start is at most three back.
        if (m_utf8) {
            qint64 start = cut;
            // m_held[cut] is in range because breakHeld runs only while held is longer than the
            // width. Example: continuation bytes at 2000 and 1999 and a lead byte at 1998 move the
            // cut to 1998, so the whole character starts the next piece.
            while (start > cut - 3 && start > 1 && (static_cast<unsigned char>(m_held[start]) & 0xC0) == 0x80)
                --start;
            // When all the bytes searched are continuation bytes the input is not valid UTF-8
            // there, so the cut stays at the width.
            if ((static_cast<unsigned char>(m_held[start]) & 0xC0) != 0x80)
                cut = start;
        }
    }
    out.append(m_held.constData(), cut);
    out += m_lineEnd;
    m_held.remove(0, cut);
    ++m_breaks;
}

QByteArray LongLineBreaker::finish() {
    QByteArray rest;
    // Leaves m_held empty; the counts and the breaking state are not reset.
    rest.swap(m_held);
    return rest;
}

QByteArray BreakLongLines(QByteArrayView text, qint64 limit, qint64 width, QByteArrayView lineEnd, bool utf8) {
    LongLineBreaker breaker(limit, width, lineEnd, utf8);
    QByteArray out = breaker.feed(text.data(), text.size());
    return out + breaker.finish();
}

QString LongLineNotice(qint64 longestLine, qint64 width) {
    return QStringLiteral("This file has a line of ") + FormatCount(longestLine) +
           QStringLiteral(" bytes, too long to edit. It is shown broken into lines of at most ") + FormatCount(width) +
           QStringLiteral(" bytes and read-only; Break Long Lines makes the breaks part of the text so that it can be "
                          "edited and saved.");
}

}  // namespace mirel
