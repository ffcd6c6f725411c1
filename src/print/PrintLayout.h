#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace mirel {

class JobContext;

// Where printed text goes: the printer, the preview, or a recorder in tests. Positions and
// widths are in twips, as the print layout has always measured them. A target starts a new
// page by itself when a line would pass the bottom; the layout never breaks pages.
class PrintTarget {
public:
    virtual ~PrintTarget();

    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontItalic(bool italic) = 0;
    virtual void setCurrentX(qint64 twips) = 0;
    // The printable width of a line.
    virtual qint64 width() const = 0;
    // Prints at the current position and stays on the line.
    virtual void print(const QString& text) = 0;
    virtual void endLine() = 0;
    // Finishes the document; false when it could not be (a full disk, a printer gone).
    virtual bool endDoc() = 0;
    // True once the device has broken down: nothing more reaches the paper.
    virtual bool failed() const { return false; }

    void printLine(const QString& text) {
        print(text);
        endLine();
    }
};

// The font printed line numbers use, whatever the body font.
inline const QString LineNumberFont = QStringLiteral("courier new");
inline constexpr double CreditFontSize = 6;
// Long lines are cut at this many characters, whatever the font or paper.
inline constexpr qsizetype PrintWrapWidth = 100;

struct PrintSettings {
    bool lineNumbers = false;
    QString header;
    QString footer;
    bool boldFunctions = false;
    bool italicComments = false;
    QString fontName;       // the text area's font
    double fontSize = 10;
    QString sourceName;     // the document's own name, so HTML headings count as functions
    QDateTime printedAt;    // shown under the credit line
};

enum class PrintResult { Printed, CantOpen, Stopped, Failed };

// Lays the file out on the target: heading block, the lines (read in blocks, so a file of
// any size prints in steady memory), the footer, and the end of the document. `job` (may
// be null) hears progress in bytes and may stop the print between lines.
PrintResult PrintTextFile(PrintTarget& target, const QString& fileName, const PrintSettings& settings,
                          JobContext* job = nullptr);
// The same on a file already open, so a print keeps its text while the file is rewritten.
PrintResult PrintTextFile(PrintTarget& target, QFile& file, const PrintSettings& settings, JobContext* job = nullptr);

// Prints one body line: a leading space, and lines of `width` characters or more cut into
// pieces, each further piece on its own line after a tab and two spaces.
void PrintLineWithWordWrap(PrintTarget& target, const QString& text, qsizetype width);

// "    7 ": the line number in a field of five, then a space.
QString PrintLineNumber(qint64 line);
// "Sat, 5-Dec-2026 14:03:09", as the credit line shows the time of printing.
QString PrintDateText(const QDateTime& when);
// "Sat, 5-Dec-2026, 14:03:09", as the options window fills the footer.
QString FooterDateText(const QDateTime& when);
QString CantOpenForPrintingText(const QString& fileName);

}  // namespace mirel
