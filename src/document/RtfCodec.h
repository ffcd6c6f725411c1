#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace mirel {

// Our own reader and writer of Rich Text Format: fonts, sizes, bold, italic, underline,
// colours, paragraphs and line breaks, tabs, \'hh and \uN escapes; unknown and \* groups
// are skipped. Bytes outside ASCII are read in the code page of their font (\fcharset,
// \cpg) or of the document (\ansicpg); the writer writes every such character as \uN.
// The reader never crashes or hangs on malformed input: it shows what it could make of it.

// A paragraph of many line breaks (\line) is kept in blocks of at most this many lines,
// each but the last ending at a line break and marked with kLineBreakBlockProperty: the
// time to lay out one block grows much faster than its lines. The writer gives these block
// ends back as line breaks.
inline constexpr int kMaxLinesPerBlock = 1000;
inline constexpr int kLineBreakBlockProperty = QTextFormat::UserProperty + 0x4D32;

// Fills `document` (cleared first). False with a reason when the bytes are not RTF at all.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);
// The document as RTF that ReadRtf reads back with the same text and formatting.
QByteArray WriteRtf(const QTextDocument& document);

}  // namespace mirel
