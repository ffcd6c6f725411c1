/*
 * Tests of the text functions behind the Format and Insert menus, called directly with no window:
 * line-ending conversion and its log line, the text's own break, case conversion, trimming,
 * character removal, printable runs, line deletion by mode, boxed and inserted text, and the
 * program-file name check.
 */
#include "support/TestSupport.h"
#include "tools/FormatTools.h"

namespace mirel::test {
namespace {

TEST(ConvertLineEndingsTest, ConvertsAndNamesEachConversion) {
    struct Case {
        QString text, target, converted, logLine;
    };
    const QString toDos = "Converting file to DOS format";
    // Empty text still gives its conversion's log line, read as MAC going to Unix and as Unix
    // going to MAC; from DOS to MAC, CR LF becomes CR and a lone LF is dropped, so "a\r\nb\nc"
    // gives "a\rbc".
    const Case cases[] = {
        {"", DosLineEnd, "", toDos},
        {"", UnixLineEnd, "", "Converting file from MAC format to Unix"},
        {"", MacLineEnd, "", "Converting file from Unix format to MAC"},
        {"a\nb\n", DosLineEnd, "a\r\nb\r\n", toDos},
        {"a\rb\r", DosLineEnd, "a\r\nb\r\n", toDos},  // no LF: each CR gets one
        {"a\r\nb", DosLineEnd, "a\r\r\nb", toDos},    // what the question warns of
        {"a\r\nb\nc", UnixLineEnd, "a\nb\nc", "Converting file from DOS format to Unix"},
        {"a\r\nb\nc", MacLineEnd, "a\rbc", "Converting file from DOS format to MAC"},
        {"a\rb\r", UnixLineEnd, "a\nb\n", "Converting file from MAC format to Unix"},
        {"a\nb\n", MacLineEnd, "a\rb\r", "Converting file from Unix format to MAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " to " + c.target.toStdString());
        EXPECT_EQ(ConvertLineEndings(c.text, c.target), c.converted);
        EXPECT_EQ(LineEndingsLogLine(c.text, c.target), c.logLine);
    }
}

TEST(LineBreakOfTest, TheTextsOwnBreakOrTheFallback) {
    // Any CR LF makes the text DOS, else any LF makes it Unix, else a CR makes it MAC; a text with
    // no break gets the fallback, Unix unless one is passed.
    EXPECT_EQ(LineBreakOf("a\nb\r\nc"), DosLineEnd);
    EXPECT_EQ(LineBreakOf("a\rb"), MacLineEnd);
    EXPECT_EQ(LineBreakOf("a\rb\nc"), UnixLineEnd);
    EXPECT_EQ(LineBreakOf("a\nb"), UnixLineEnd);
    EXPECT_EQ(LineBreakOf("ab"), UnixLineEnd);
    EXPECT_EQ(LineBreakOf("ab", DosLineEnd), DosLineEnd);
}

TEST(LineToolsOutputTest, EveryLineEndsWithTheTextsBreakAndAFinalBreakAddsAnEmptyLine) {
    // Each output line ends with the text's break, so a final break adds an empty line: two lines
    // in, "AB\r\nCD\r\n\r\n" out.
    EXPECT_EQ(ConvertCase("ab\r\ncd", 0), "AB\r\nCD\r\n");
    EXPECT_EQ(ConvertCase("ab\r\ncd\r\n", 0), "AB\r\nCD\r\n\r\n");
    EXPECT_EQ(ConvertCase("Ab\ncD\rÉté", 1), "ab\ncd\nété\n");  // mixed breaks become the text's one
    EXPECT_EQ(ConvertCase("a\rb", 0), "A\rB\r");
    // Upper-casing may change the length, six characters becoming seven here; empty input still
    // gives one break.
    EXPECT_EQ(ConvertCase("straße", 0), "STRASSE\n");
    EXPECT_EQ(ConvertCase("", 0), "\n");
}

TEST(LineToolsOutputTest, ALongTextComesOutWholeAcrossThePiecesItIsWorkedIn) {
    QString text;
    QString upper;
    // 300,000 lines, so the text is worked in pieces, and the output must match line for line with
    // only the one extra final break.
    for (int i = 0; i < 300000; ++i) {
        text += QStringLiteral("line %1 é\r\n").arg(i);
        upper += QStringLiteral("LINE %1 É\r\n").arg(i);
    }
    EXPECT_EQ(ConvertCase(text, 0), upper + "\r\n");
}

TEST(TrimLinesTest, TabsBecomeBlanksAndOnlyBlanksAreTrimmed) {
    struct Case {
        bool leading, trailing;
        QString expected;
    };
    const QString text = "\t word\tend \t\r\n  x  ";
    // Tabs turn into blanks first, so "\t word" loses all its leading white space and "word\tend"
    // keeps a blank in the middle.
    const Case cases[] = {
        {true, false, "word end  \r\nx  \r\n"},
        {false, true, "  word end\r\n  x\r\n"},
        {true, true, "word end\r\nx\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimLines(text, c.leading, c.trailing), c.expected) << c.leading << c.trailing;
    EXPECT_EQ(TrimLines("\v a \v", true, true), "\v a \v\n");  // other white space stays
}

TEST(RemoveCharacterTest, RemovesEveryOccurrenceOrJoinsLinesWithBlanks) {
    // With a line break as the character, each CR and each LF becomes one blank, so CR LF gives
    // two; any other character is just removed.
    EXPECT_EQ(RemoveCharacter("a\r\nb\nc\rd", DosLineEnd), "a  b c d");
    EXPECT_EQ(RemoveCharacter("\ta\tb\t", "\t"), "ab");
    EXPECT_EQ(RemoveCharacter(QString::fromLatin1("a\0b", 3), QString(QChar(0))), "ab");
    EXPECT_EQ(RemoveCharacter("aAa", "a"), "A");  // exact comparison
    EXPECT_EQ(RemoveCharacter("", "\t"), "");
}

TEST(PrintableRunsOfTest, RunsOfFourOrMorePrintableCharactersOnePerLine) {
    // A run is four or more printable characters; "abc" is too short and dropped, and é ends "caf"
    // so only " au lait" stays.
    EXPECT_EQ(PrintableRunsOf(QString::fromLatin1("abc\0defg\x01", 9)), "defg\n");
    EXPECT_EQ(PrintableRunsOf("line one\r\nab\r\nline two"), "line one\r\nline two\r\n");
    // A lone LF ends a run too, so a Unix text keeps its lines apart.
    EXPECT_EQ(PrintableRunsOf("first\nsecond\n"), "first\nsecond\n");
    EXPECT_EQ(PrintableRunsOf("caf\u00e9 au lait"), " au lait\n");  // beyond 127 ends a run
    EXPECT_EQ(PrintableRunsOf(""), "");
}

TEST(DeleteLinesTest, KeepsTheLinesEachModeAsksFor) {
    struct Case {
        int mode;
        QString text, pattern, kept;
    };
    // Modes: 0 drops lines containing the pattern, 1 keeps only those, 2 drops lines starting with
    // it, 3 keeps only those, 4 drops lines ending with it, trailing blanks ignored, 5 keeps only
    // those, 7 drops empty and blank-only lines.
    const Case cases[] = {
        {0, "one apple\r\ntwo\r\napple pie", "apple", "two\r\n"},
        {1, "one apple\r\ntwo\r\napple pie", "apple", "one apple\r\napple pie\r\n"},
        {0, "a fox\nno\nfox", "fox", "no\n"},  // LF lines are lines, not one whole text
        {2, "abc\n  abc\nxabc", "ab", "  abc\nxabc\n"},  // no trimming at the start
        {2, "ab\nabcdef", "abcd", "ab\n"},              // a line shorter than the pattern stays
        {3, "abc\n  abc\nxabc", "ab", "abc\n"},
        {4, "end.  \nend.x\n  end.", "end.", "end.x\n"},  // blanks after the pattern do not count
        {5, "end.  \nend.x\n  end.", "end.", "end.  \n  end.\n"},
        {7, "a\n   \n\t\n\nb", "", "a\n\t\nb\n"},      // a TAB is not blank
        {0, "Apple\napple", "apple", "Apple\n"},        // exact case
        {6, "a\nb", "a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeleteLines(c.text, c.pattern, c.mode), c.kept) << c.mode << " " << c.text.toStdString();
    EXPECT_EQ(DeleteLines("a\r\nb\r\n", "a", 0), "b\r\n\r\n");  // the final break's empty line
}

TEST(InsertTextTest, BoxedTextAndInsertedFiles) {
    // Each dash row is the text's length plus four for the blanks on each side: 5 + 4 = 9 for
    // "Hello".
    EXPECT_EQ(BoxedText("Hello", DosLineEnd), "---------\r\n  Hello  \r\n---------\r\n");
    EXPECT_EQ(BoxedText("Hi", UnixLineEnd), "------\n  Hi  \n------\n");
    // A break is appended only when the file lacks a final one, and it is the file's own kind when
    // it has any, the given one otherwise.
    EXPECT_EQ(InsertableText("", DosLineEnd), "");
    EXPECT_EQ(InsertableText("last line", DosLineEnd), "last line\r\n");
    EXPECT_EQ(InsertableText("a\nb", DosLineEnd), "a\nb\n");  // the file's own kind of break
    EXPECT_EQ(InsertableText("a\r\n", UnixLineEnd), "a\r\n");
}

TEST(IsProgramFileNameTest, NamesEndingInExeOrDllInAnyCase) {
    // Only the last three letters count, case ignored, so "notdll" matches while "a.exe.txt" and
    // the two-letter "ex" do not.
    for (const char* name : {"/x/setup.EXE", "tool.exe", "lib.Dll", "notdll"})
        EXPECT_TRUE(IsProgramFileName(name)) << name;
    for (const char* name : {"/x/readme.txt", "", "ex", "a.exe.txt"})
        EXPECT_FALSE(IsProgramFileName(name)) << name;
}

}  // namespace
}  // namespace mirel::test
