#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace mirel {

// Our own reader and writer of Rich Text Format: fonts, sizes, bold, italic, underline,
// colours, paragraphs and line breaks, tabs, \'hh and \uN escapes; unknown and \* groups
// are skipped. The reader never crashes or hangs on malformed input: it shows what it
// could make of it.
// Fills `document` (cleared first). False with a reason when the bytes are not RTF at all.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);
// The document as RTF that ReadRtf reads back with the same text and formatting.
QByteArray WriteRtf(const QTextDocument& document);

}  // namespace mirel
