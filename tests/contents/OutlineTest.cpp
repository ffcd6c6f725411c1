/*
 * Checks how outline lines are classified and collected. ClassifyLine is called directly with a
 * line, the line before it, the file name and a compare width. FillAutoContents is reached through
 * OutlineFileTest: Build writes bytes to text.txt and builds an Outline from it, and Rows flattens
 * its entries into "number kind text" strings. The last test sorts a ContentsModel by its
 * line-number column as text and checks the text it copies.
 */
#include <QStringList>

#include "contents/ContentsModel.h"
#include "contents/modAutoContents.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// One table row: the line, the line before it, the file name that picks the rules, and the
// expected kind name, empty when the line is no outline entry.
struct ClassifyCase {
    const char* line;
    const char* previous;
    const char* fileName;
    const char* kind;
};

TEST(ClassifyLine, FollowsTheRulesInOrder) {
    // Row by row these cases expect: blank lines give no kind; a comment marker after trimmed
    // spaces gives Comment; function starts depend on the file's extension; a line after an empty
    // one is a Header; and a line whose first W characters differ from those of the line before is
    // LineChanged.
    const ClassifyCase cases[] = {
        {"", "x", "a.txt", ""},
        {"    ", "x", "a.txt", ""},
        {"    // note", "x", "a.txt", "Comment"},           // leading spaces are trimmed
        {"\t// note", "\t// notes", "a.txt", ""},           // a tab is not: same start as the line before
        {"\t// note", "", "a.txt", "Header"},
        {"' remark", "x", "a.txt", "Comment"},
        {"# shell", "x", "a.txt", "Comment"},
        {"&& dbase", "x", "a.txt", "Comment"},
        {"<!-- html -->", "x", "a.txt", "Comment"},
        {"Private Sub Go()", "x", "a.txt", "Function"},
        {"    Private Sub Go()", "    x", "a.txt", "LineChanged"},  // only the first column counts
        {"FILE *open_it(void)", "x", "a.c", "Function"},
        {"void\tmain()", "x", "a.c", "Function"},           // a tab ends the first word too
        {"int", "x", "a.c", "Function"},                    // a line of one word is that word
        {"integer x", "integer y", "a.c", ""},
        {"<h1>Title</h1>", "Some text here", "page.html", "Function"},
        {"  <H2>Title</H2>", "Some text here", "PAGE.HTM", "Function"},
        {"<h1>Title</h1>", "Some text here", "page.txt", "LineChanged"},
        {"First line", "", "a.txt", "Header"},
        {"20240101 started", "20240101 running", "app.log", ""},
        {"20240102 started", "20240101 running", "app.log", "LineChanged"},
        {"ABCDEFGH one", "abcdefgh two", "a.txt", ""},      // compared without regard to case
        {"short", "shorter", "a.txt", "LineChanged"},       // a line shorter than W: its whole length
        {"ÉCOLE-NOTES a", "école-notes b", "a.txt", ""},    // case is ignored beyond ASCII too
    };
    // Every case uses width 8; the line and its predecessor are streamed on failure to name the
    // row.
    for (const ClassifyCase& c : cases)
        EXPECT_EQ(ClassifyLine(QString::fromUtf8(c.line), QString::fromUtf8(c.previous), c.fileName, 8), c.kind)
            << c.line << " after " << c.previous;
}

TEST(ClassifyLine, LineChangeWidthDecidesHowMuchIsCompared) {
    // With 7 characters both starts are equal, so there is no kind; at 10 they differ in the last
    // compared character, so the line is LineChanged.
    EXPECT_EQ(ClassifyLine("2024-01-01 a", "2024-01-02 b", "x.log", 7), "");
    EXPECT_EQ(ClassifyLine("2024-01-01 a", "2024-01-02 b", "x.log", 10), "LineChanged");
}

class OutlineFileTest : public ProgramDirTest {
protected:
    Outline Build(const QByteArray& bytes, OutlineFilter filter = {}, int width = 8) {
        WriteBytes(path("text.txt"), bytes);
        return FillAutoContents(path("text.txt"), filter, width);
    }
    static QStringList Rows(const Outline& outline) {
        QStringList rows;
        for (const OutlineEntry& entry : outline.entries)
            rows << OutlineLineNumber(entry.line) + QLatin1Char(' ') + LineKindName(entry.kind) + QLatin1Char(' ') +
                        entry.text;
        return rows;
    }
};

TEST_F(OutlineFileTest, EveryKindOfLineBreakEndsALine) {
    for (const QByteArray& breakBytes : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        const QByteArray text = "Title" + breakBytes + "body" + breakBytes + breakBytes + "Next\tpart" + breakBytes +
                                "// note";
        const Outline outline = Build(text);
        EXPECT_TRUE(outline.read);
        EXPECT_EQ(outline.lines, 5);
        // The break bytes are streamed as hex so a failure names the break style.
        EXPECT_EQ(Rows(outline), (QStringList{"0001 Header Title", "0004 Header Next    part", "0005 Comment // note"}))
            << breakBytes.toHex().constData();
    }
}

TEST_F(OutlineFileTest, ACrLfSplitBetweenReadBlocksIsOneBreak) {
    // The reader takes 4 MB at a time: a CR at the end of the first block, its LF first in the next.
    QByteArray text(4 * 1024 * 1024 - 1, 'a');
    text += "\r\nZZZZZZZZ end\r\n";
    OutlineFilter filter;
    filter.lineChanges = true;
    const Outline outline = Build(text, filter);
    EXPECT_EQ(outline.lines, 2);
    ASSERT_EQ(outline.entries.size(), 2u);
    EXPECT_EQ(outline.entries[1].line, 2);
    EXPECT_EQ(outline.entries[1].kind, LineKind::LineChanged);
}

TEST_F(OutlineFileTest, FilteredAndBlankLinesStillCountAsTheLineBefore) {
    // Comments and functions are switched off, so only Header rows are expected.
    OutlineFilter headingsOnly;
    headingsOnly.comments = headingsOnly.functions = false;
    const Outline outline =
        Build("First para\r\nmore\r\n\r\n\t\r\nnot after blank\r\n\r\n// hidden\r\nafter\r\n", headingsOnly);
    // A line of a tab is not blank: it is a heading itself and keeps the next line from being
    // one; a comment left out still stands before the line after it.
    EXPECT_EQ(Rows(outline), (QStringList{"0001 Header First para", "0004 Header     "}));
}

TEST_F(OutlineFileTest, EncodingOfTheEntriesFollowsTheFile) {
    // A byte-order mark followed by UTF-8 text decodes as UTF-8.
    EXPECT_EQ(Build("\xEF\xBB\xBF// caf\xC3\xA9").entries.at(0).text, QString::fromUtf8("// café"));
    // Without a mark, and with a byte that is not valid UTF-8, the file is still expected to give
    // the same text.
    EXPECT_EQ(Build("// caf\xE9").entries.at(0).text, QString::fromUtf8("// café"));
}

TEST_F(OutlineFileTest, StatusTextsAndCounts) {
    const Outline empty = Build("");
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(empty.entries.empty());
    // An empty file reads without error and yields no entries; its count is expected to print as
    // nothing in the done text.
    EXPECT_EQ(OutlineDoneText(0, empty.lines), "Created 0 contents headings from  lines ");
    // Counts take thousands separators: 12345 prints as "12,345".
    EXPECT_EQ(OutlineDoneText(3, 12345), "Created 3 contents headings from 12,345 lines ");
    EXPECT_EQ(OutlineProgressText(1220), "Gettings Contents at line #1,220 ");
    EXPECT_EQ(OutlineLineNumber(7), "0007");
    EXPECT_EQ(OutlineLineNumber(12345), "12345");
}

TEST_F(OutlineFileTest, ManyLinesAreNoFailure) {
    QByteArray text;
    for (int line = 0; line < 40000; ++line)
        text += line % 2 ? "\n" : "para\n";
    const Outline outline = Build(text);
    EXPECT_TRUE(outline.read);
    EXPECT_EQ(outline.lines, 40000);
    EXPECT_EQ(outline.entries.size(), 20000u);
    EXPECT_EQ(outline.entries.back().line, 39999);
}

TEST_F(OutlineFileTest, AFileThatCannotBeReadLogsAndGivesNothing) {
    // The file is never created, so the read fails.
    const Outline outline = FillAutoContents(path("missing.txt"), {}, 8);
    EXPECT_FALSE(outline.read);
    EXPECT_TRUE(outline.entries.empty());
    EXPECT_TRUE(logMessages().contains("Error in Autocontents reading file '" + path("missing.txt") + "'"))
        << logMessages().join('\n').toStdString();
}

TEST(ContentsModel, SortsAsTextAndCopiesLineByLine) {
    ContentsModel model;
    std::vector<OutlineEntry> entries;
    // Line numbers are chosen so that text order differs from numeric order: 999 shows as "0999"
    // and 10000 sorts before 2000.
    for (qint64 line : {2000, 10000, 999, 1000})
        entries.push_back({line, QStringLiteral("t%1").arg(line), LineKind::Header});
    model.setEntries(std::move(entries));
    model.sortByText(0, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < model.entryCount(); ++row)
        order << model.cellText(row, 0);
    EXPECT_EQ(order, (QStringList{"0999", "1000", "10000", "2000"}));
    model.sortByText(0, Qt::DescendingOrder);
    EXPECT_EQ(model.cellText(0, 0), "2000");
    // ListText writes each row as "number, text" ended by CRLF, in the current sort order.
    EXPECT_EQ(model.ListText(), "2000, t2000\r\n10000, t10000\r\n1000, t1000\r\n0999, t999\r\n");
}

}  // namespace
}  // namespace mirel::test
