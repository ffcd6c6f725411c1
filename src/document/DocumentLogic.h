#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace mirel {

// A name whose last three characters are "RTF" in any case is shown and saved as rich text.
bool IsRichTextName(const QString& fileName);

// A file's size in thousands of bytes, rounded to the nearest whole number, halves to even.
qint64 SizeInThousands(qint64 bytes);

// The question asked before a file larger than the limit (in thousands of bytes; 0 means
// 1000) is shown, or nothing when it is within the limit.
std::optional<QString> LargeFileQuestion(const QString& fileName, qint64 bytes, int limitInThousands);

// The caret description of the status bar: position P of a text of length L, on line
// `line` of `lines` (both from 1); with showAscii, the character after the caret and its
// code ("" at the end of the text).
QString CaretPositionText(qint64 position, qint64 length, int line, int lines, bool showAscii,
                          const QString& characterAfter);

// The question asked before an edit that brings a character a Windows-1252 file cannot hold
// turns the whole file into UTF-8 (TextArea::setConversionQuestion).
QString ConversionQuestion(const QString& character);

// The longest line, in bytes, that the text area edits without stalling the window. The
// editing component lays a line out whole, at about half a microsecond per byte, after every
// edit of it and before it first shows it: a 50 MB line takes half a minute per key, and
// neither read-only, wrapping nor any of its cache settings change that. A longer line is
// therefore never handed to it whole.
inline constexpr qint64 LongLineLimit = 100000;
// The length of the lines a longer line is broken into: short enough that a window full of
// them is drawn at once.
inline constexpr qint64 BrokenLineLength = 2000;

// The length in bytes of the longest line, line ends (CR, LF, CRLF) not counted.
qint64 LongestLineLength(const char* data, qint64 size);

// Breaks every line longer than `limit` into lines of at most `width` bytes, block by block
// as a file is read, so that a loader running off the window's thread can pass each block on
// at once. A line is broken after the last space or tab that keeps it within the width, else
// at the width, never inside a UTF-8 character; lines within the limit pass unchanged. No
// byte is dropped: removing the added line ends gives back the input.
class LongLineBreaker {
public:
    // `lineEnd` is what is inserted (the file's own line end); `utf8` keeps characters whole.
    explicit LongLineBreaker(qint64 limit = LongLineLimit, qint64 width = BrokenLineLength,
                             QByteArrayView lineEnd = "\n", bool utf8 = true);

    // The bytes of this block ready to pass on; up to `limit` bytes of an unfinished line
    // are held back until the line ends or turns out to be longer.
    QByteArray feed(const char* data, qint64 size);
    // The bytes still held back, once the input has ended.
    QByteArray finish();

    // Line ends inserted so far: nonzero when the text passed on differs from the input.
    qint64 breaksAdded() const { return m_breaks; }
    // The longest line of the input so far, in bytes.
    qint64 longestLine() const { return m_longest; }

private:
    void breakHeld(QByteArray& out);

    qint64 m_limit;
    qint64 m_width;
    QByteArray m_lineEnd;
    bool m_utf8;
    QByteArray m_held;        // the end of the current line not yet passed on
    qint64 m_lineLength = 0;  // of the input line, held part included
    bool m_breaking = false;  // the current line is longer than the limit
    qint64 m_breaks = 0;
    qint64 m_longest = 0;
};

// The whole text with its long lines broken, as LongLineBreaker passes it on.
QByteArray BreakLongLines(QByteArrayView text, qint64 limit = LongLineLimit, qint64 width = BrokenLineLength,
                          QByteArrayView lineEnd = "\n", bool utf8 = true);

// The notice shown with a file whose long lines were broken to show it: it is read-only
// until the breaks are made part of the text.
QString LongLineNotice(qint64 longestLine, qint64 width = BrokenLineLength);

}  // namespace mirel
