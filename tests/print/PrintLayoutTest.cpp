/*
 * Checks the print layout against a recording target and against real pages. RecordingTarget
 * stands in for a PrintTarget: it stores each print call with the font state and x position in
 * force, and each endLine closes a line, so a test can read back both the text and its styling
 * line by line. The layout tests run PrintTextFile or PrintLineWithWordWrap on it and compare the
 * heading, body and footer lines. The page tests print through PainterTarget to a PDF or to
 * pictures instead, and read the PDF back with the pdftotext tool, skipping when it is absent.
 */
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <vector>

#include "print/PainterTarget.h"
#include "print/PrintLayout.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// Keeps every printed piece with the font it was printed in, line by line.
class RecordingTarget : public PrintTarget {
public:
    // One print call, with the font name, size, weight, slant and x position in force when it was
    // made; x is in twips.
    struct Piece {
        QString text;
        QString font;
        double size;
        bool bold;
        bool italic;
        qint64 x;
    };
    using Line = std::vector<Piece>;

    void setFontName(const QString& name) override { m_font = name; }
    void setFontSize(double points) override { m_size = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void setFontItalic(bool italic) override { m_italic = italic; }
    void setCurrentX(qint64 twips) override { m_x = twips; }
    // A fixed width of 9000 twips makes positions derived from the width exact, such as 9000 -
    // 3000 = 6000 for text placed two thirds across.
    qint64 width() const override { return 9000; }
    void print(const QString& text) override {
        m_line.push_back({text, m_font, m_size, m_bold, m_italic, m_x});
        // Each character moves x on by 100 twips, so a second piece on the same line starts where
        // the first one's text ends.
        m_x += text.size() * 100;
    }
    void endLine() override {
        // An empty line is kept too, which is how the blank heading and footer lines show up as
        // empty strings; x goes back to 0 for the next line.
        lines.push_back(m_line);
        m_line.clear();
        m_x = 0;
    }
    bool endDoc() override {
        ++documentsEnded;
        return true;
    }

    // The text of each line, pieces joined.
    QStringList texts() const {
        QStringList result;
        for (const Line& line : lines) {
            QString text;
            for (const Piece& piece : line)
                text += piece.text;
            result << text;
        }
        return result;
    }

    // Finished lines in print order; a line that is still open is not among them.
    std::vector<Line> lines;
    // Counts endDoc calls, so a test can see that a print which failed never ended the document.
    int documentsEnded = 0;

private:
    QString m_font;
    double m_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    qint64 m_x = 0;
    Line m_line;
};

// Settings shared by the tests; printedAt is fixed so the heading's date line is known in advance.
PrintSettings Settings() {
    PrintSettings settings;
    settings.header = QStringLiteral("notes.txt");
    settings.footer = QStringLiteral("the end");
    settings.fontName = QStringLiteral("Arial");
    settings.fontSize = 11;
    settings.sourceName = QStringLiteral("notes.c");
    settings.printedAt = QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9));
    return settings;
}

// Heading block lines before the body: empty, header + credit, date, empty, empty, empty.
constexpr qsizetype BodyStart = 6;

TEST(PrintLineWithWordWrap, CutsLongLinesIntoIndentedPieces) {
    struct Case {
        qsizetype length;
        QList<qsizetype> pieces;
    };
    // Each case gives a text length and the piece lengths it must be cut into at a limit of 100:
    // 201 characters become 100, 100 and 1, exactly 200 become two pieces with no empty third, and
    // empty text still prints one empty line.
    const Case cases[] = {{0, {0}}, {99, {99}}, {100, {100}}, {201, {100, 100, 1}}, {200, {100, 100}}};
    for (const Case& c : cases) {
        RecordingTarget target;
        PrintLineWithWordWrap(target, QString(c.length, QLatin1Char('x')), 100);
        const QStringList texts = target.texts();
        ASSERT_EQ(texts.size(), c.pieces.size()) << c.length;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // The first piece is led by one space, and each continuation by a tab and two spaces.
            const QString lead = i == 0 ? QStringLiteral(" ") : QStringLiteral("\t  ");
            EXPECT_EQ(texts[i], lead + QString(c.pieces[i], QLatin1Char('x'))) << c.length << " piece " << i;
        }
    }
}

class PrintTextFileTest : public ProgramDirTest {};

TEST_F(PrintTextFileTest, LaysOutHeadingBodyAndFooterOnce) {
    // CRLF, LF and a lone CR each end a line, so this input gives seven numbered lines; the last
    // one has no line end at all.
    WriteBytes(path("t.txt"), "// a note\r\nint main(void)\nplain\rfour\r\nfive\nsix\nseven");
    RecordingTarget target;
    PrintSettings settings = Settings();
    settings.lineNumbers = true;
    settings.boldFunctions = true;
    settings.italicComments = true;
    ASSERT_EQ(PrintTextFile(target, path("t.txt"), settings), PrintResult::Printed);

    const QStringList texts = target.texts();
    EXPECT_EQ(texts.mid(0, BodyStart),
              QStringList({"", "notes.txtPrinted by Vantrel Software's Mirel", "on Sat, 5-Dec-2026 14:03:09", "", "",
                           ""}));
    // Line numbers are right-aligned in five columns; after the body come two empty lines and then
    // the footer.
    EXPECT_EQ(texts.mid(BodyStart),
              QStringList({"    1  // a note", "    2  int main(void)", "    3  plain", "    4  four", "    5  five",
                           "    6  six", "    7  seven", "", "", "the end"}));
    EXPECT_EQ(target.documentsEnded, 1);

    const auto& heading = target.lines[1];
    EXPECT_TRUE(heading[0].bold);
    EXPECT_EQ(heading[0].size, 11);
    EXPECT_FALSE(heading[1].bold);
    // The credit is a separate piece, not bold, in CreditFontSize, and starts at the target width
    // minus 3000 twips; the date line below starts at the same place.
    EXPECT_EQ(heading[1].size, CreditFontSize);
    EXPECT_EQ(heading[1].x, 9000 - 3000);  // two thirds across
    EXPECT_EQ(target.lines[2][0].x, 9000 - 3000);

    // The number and the text are separate pieces: the number, with a trailing space, is in
    // LineNumberFont, and the text is in the chosen font and keeps the usual one-space lead.
    const auto& seventh = target.lines[BodyStart + 6];
    EXPECT_EQ(seventh[0].text, "    7 ");
    EXPECT_EQ(seventh[0].font, LineNumberFont);
    EXPECT_EQ(seventh[1].text, " seven");
    EXPECT_EQ(seventh[1].font, "Arial");

    // With italicComments and boldFunctions set, the comment line is italic only and the line that
    // looks like a function is bold only; the footer gets neither style.
    const auto& comment = target.lines[BodyStart][1];
    EXPECT_TRUE(comment.italic);
    EXPECT_FALSE(comment.bold);
    const auto& function = target.lines[BodyStart + 1][1];
    EXPECT_TRUE(function.bold);
    EXPECT_FALSE(function.italic);
    const auto& footer = target.lines.back()[0];
    EXPECT_FALSE(footer.italic);
    EXPECT_FALSE(footer.bold);
}

TEST_F(PrintTextFileTest, StylesOnlyWhatTheOptionsAskFor) {
    WriteBytes(path("t.txt"), "// a note\nint main(void)\n");
    RecordingTarget target;
    ASSERT_EQ(PrintTextFile(target, path("t.txt"), Settings()), PrintResult::Printed);
    // With no styling options every body piece is upright and regular, and without line numbers
    // each text begins with the lead space.
    for (qsizetype i = BodyStart; i < BodyStart + 2; ++i) {
        EXPECT_FALSE(target.lines[i][0].bold) << i;
        EXPECT_FALSE(target.lines[i][0].italic) << i;
        EXPECT_EQ(target.lines[i][0].text.left(1), " ");
    }
    // The file's own final line end adds no empty body line; only the two blank lines before the
    // footer follow.
    EXPECT_EQ(target.texts().mid(BodyStart), QStringList({" // a note", " int main(void)", "", "", "the end"}));
}

TEST_F(PrintTextFileTest, AMissingFileKeepsTheHeadingAndEndsNothing) {
    RecordingTarget target;
    EXPECT_EQ(PrintTextFile(target, path("gone.txt"), Settings()), PrintResult::CantOpen);
    // On a missing file the heading lines already printed are kept, five of them ended, and endDoc
    // is never called.
    EXPECT_EQ(target.texts().size(), 5);
    EXPECT_EQ(target.documentsEnded, 0);
    // The message has a space before the path inside the quotes.
    EXPECT_EQ(CantOpenForPrintingText("/a/b.txt"), "Cant open the file ' /a/b.txt' for printing.");
}

// --- on real pages, read back with pdftotext ------------------------------------------------

QString PdfText(const QString& pdf, int page = 0) {
    // Runs pdftotext in layout mode, writing to standard output ("-"). A page above 0 sets both
    // the first and the last page to it, and 0 reads the whole document. The wait lasts up to 60
    // s.
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << "-layout" << pdf << "-";
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

int PdfPages(const QString& text) {
    // pdftotext ends each page with a form feed, so the number of form feeds is the page count.
    return text.count(QLatin1Char('\f'));
}

TEST_F(PrintTextFileTest, APdfHoldsTheTextWithHeaderOnTheFirstPageAndFooterOnTheLast) {
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QByteArray text;
    // 400 lines are enough to spill past one page in both cases.
    for (int i = 1; i <= 400; ++i)
        text += "line number " + QByteArray::number(i) + "\r\n";
    WriteBytes(path("t.txt"), text);

    struct Case {
        PageOptions options;
        bool pageNumbers;
    };
    // The two cases differ in page options, the second with two columns; pageNumbers says whether
    // page 2 must show "Page 2".
    for (const Case& c : {Case{{1, 1.0, false}, false}, Case{{2, 0.7, true}, true}}) {
        // The name carries the column count, so each case writes its own file.
        const QString pdf = path(QStringLiteral("out%1.pdf").arg(c.options.columns));
        {
            // The inner scope destroys the target, the surface and the writer before pdftotext
            // reads the file, so the PDF is finished on disk first.
            QPdfWriter writer(pdf);
            PagedDeviceSurface surface(writer);
            PainterTarget target(surface, c.options);
            PrintSettings settings = Settings();
            settings.fontName = QStringLiteral("DejaVu Sans");
            ASSERT_EQ(PrintTextFile(target, path("t.txt"), settings), PrintResult::Printed);
            EXPECT_GE(target.pagesStarted(), 2);
        }
        const QString all = PdfText(pdf);
        for (const char* expected : {"notes.txt", "Printed by Vantrel Software's Mirel", "on Sat, 5-Dec-2026 14:03:09",
                                     "line number 1", "line number 400", "the end"})
            EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected;
        const int pages = PdfPages(all);
        ASSERT_GE(pages, 2);
        // The heading shows only on page 1 and the footer only on the last page.
        EXPECT_TRUE(PdfText(pdf, 1).contains("Printed by"));
        EXPECT_FALSE(PdfText(pdf, 2).contains("Printed by"));
        EXPECT_FALSE(PdfText(pdf, 1).contains("the end"));
        EXPECT_TRUE(PdfText(pdf, pages).contains("the end"));
        EXPECT_EQ(PdfText(pdf, 2).contains("Page 2"), c.pageNumbers);
    }
}

TEST_F(PrintTextFileTest, AnUnwritablePdfIsAFailureNotAPrint) {
    WriteBytes(path("t.txt"), "one\n");
    // The folder does not exist, so the file cannot be written and PrintTextFile reports Failed
    // rather than Printed.
    QPdfWriter writer(path("no-such-folder/out.pdf"));
    PagedDeviceSurface surface(writer);
    PainterTarget target(surface);
    EXPECT_EQ(PrintTextFile(target, path("t.txt"), Settings()), PrintResult::Failed);
}

TEST(PicturePageSurface, HandsOnEveryPage) {
    QTemporaryDir dir;
    const QString file = dir.filePath("t.txt");
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "x\n";
    WriteBytes(file, text);
    int pages = 0;
    // An 8 by 10 inch page in twips, at 1440 to the inch; the callback counts each finished page
    // picture.
    PicturePageSurface surface(QSizeF(8 * 1440, 10 * 1440), [&](const QPicture&) { ++pages; });
    PainterTarget target(surface);
    EXPECT_EQ(PrintTextFile(target, file, Settings()), PrintResult::Printed);
    EXPECT_GE(pages, 2);
    // Every page started is handed to the callback, none more and none fewer.
    EXPECT_EQ(pages, target.pagesStarted());
}

}  // namespace
}  // namespace mirel::test
