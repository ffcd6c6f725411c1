#pragma once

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

}  // namespace mirel
