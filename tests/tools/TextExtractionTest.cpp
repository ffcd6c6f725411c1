/*
 * Checks the text tools against fixed inputs. Each string tool is called with a null JobContext
 * and its whole output compared. The file tools write into the test's program directory, and their
 * output is read back as bytes. The file tests also check that a failed or stopped tool leaves an
 * earlier output file as it was. For the stopped case, each tool is started inside a BackgroundJob
 * only after its stop has been requested.
 */
#include <QCoreApplication>
#include <functional>

#include "app/BackgroundJob.h"
#include "search/modFiles.h"
#include "support/TestSupport.h"
#include "tools/ToolsLogic.h"
#include "tools/modHtmlFunctions.h"
#include "tools/modString.h"

namespace mirel::test {
namespace {

// One input and the exact output expected from it, kept as UTF-16 literals so that control
// characters such as the vertical tab reach the QString unchanged.
struct TextCase {
    const char16_t* input;
    const char16_t* expected;
};

// Runs one string tool over every case with a null JobContext, and prints the input beside any
// mismatch so the failing case can be seen.
void ExpectAll(QString (*tool)(const QString&, JobContext*), std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(tool(input, nullptr), QString::fromUtf16(c.expected)) << input.toStdString();
    }
}

TEST(TextExtractionTest, UrlsRunFromTheirSchemeToTheNextDelimiter) {
    // The break after each URL follows the input's own break: CR LF in the fourth case and LF in
    // the others. In that fourth case a tab, a quote and CR each end a URL, while the stray 'x'
    // between them is not taken.
    ExpectAll(ExtractUrls, {
        {u"see http://a.example/x here", u"http://a.example/x\n"},
        {u"HTTP://A.EXAMPLE and Ftp://b", u""},                    // schemes compare with exact case
        {u"end at https://a.example", u"https://a.example"},       // the last one has no line break
        {u"ftp://f.example/a\tx\u000bftp://g\"q\" https://h\r\n", u"ftp://f.example/a\r\nftp://g\r\nhttps://h\r\n"},
        {u"a http://one\nhttp://two\nz", u"http://one\nhttp://two\n"},  // a lone LF ends a URL too
        {u"<a href=\"http://x.example/?a=1&b=2\">", u"http://x.example/?a=1&b=2\n"},
        {u"http://outer/?next=http://inner/ x", u"http://inner/\n"},   // a new scheme drops the open URL
        {u"", u""},
    });
}

TEST(TextExtractionTest, AddressesKeepTheirDelimitersButBlanksAndLineBreaks) {
    // Unlike a URL, an address keeps a tab or quote that stands on either side of it. Only blanks
    // and line breaks are cut off, and a second '@' does not end it.
    ExpectAll(ExtractEmailAddresses, {
        {u"mail me at joe@example.org\r\nthanks", u"joe@example.org\r\n"},
        {u"to \"ann@example.org\" now", u"\"ann@example.org\"\n"},
        {u"a\tbob@example.org\tb", u"\tbob@example.org\t\n"},
        {u"first@example.org second@example.org", u"first@example.org\n"},  // the last has no delimiter after it
        {u"x\nline@example.org\ny", u"line@example.org\n"},
        {u"a@b@c d", u"a@b@c\n"},
        {u"no address here ", u""},
    });
}

TEST(TextExtractionTest, TagsGoAndNonBreakingSpacesBecomeTwoBlanks) {
    // The third case shows that a lone '>' is dropped and an unclosed '<' takes the rest of the
    // text with it. Only lower-case &nbsp; becomes two blanks; &amp; and &NBSP; stay as written.
    ExpectAll(StripHtmlTags, {
        {u"<b>word</b>&nbsp;next", u"word  next"},
        {u"a<br\r\n>b &amp; &NBSP; c", u"ab &amp; &NBSP; c"},
        {u"1 > 0 and 0 < 1", u"1  0 and 0 "},
    });
}

TEST(TextExtractionTest, ALinkedLineShowsItsTextAsWrittenAndQuotesItsLinks) {
    // The line is HTML-escaped before links are added, so both the href and the shown link text
    // carry &amp; for each '&' in the URL.
    EXPECT_EQ(LinkifyLine("a<b> & http://x.example/?a=1&b=2 c"),
              "a&lt;b&gt; &amp; <a href=\"http://x.example/?a=1&amp;b=2\">http://x.example/?a=1&amp;b=2</a> c<BR>");
    // A URL that is the start of another on the line is linked where it stands only.
    EXPECT_EQ(LinkifyLine("http://a http://a/b"),
              "<a href=\"http://a\">http://a</a> <a href=\"http://a/b\">http://a/b</a><BR>");
    // Even an empty line still gets its <BR>.
    EXPECT_EQ(LinkifyLine(""), "<BR>");
}

TEST(TextExtractionTest, FunctionHeadersAreNumberedWithTheirLines) {
    const QString source = QStringLiteral(
        "Private Sub Form_Load()\r\n"
        "  Dim x\r\n"
        "End Sub\r\n"
        "int main(void)\r\n"
        "int count;\r\n"
        "static int helper(int a);\r\n"
        "    void indented(void)\r\n"
        "Function\r\n"
        "Public Function Area(r)\r\n");
    EXPECT_EQ(ListFunctionHeaders(source),
              "001 at line 0001  Private Sub Form_Load()\r\n"
              "002 at line 0004  int main(void)\r\n"
              "003 at line 0009  Public Function Area(r)\r\n");
    // Lines end at a lone LF or CR too, and the listing keeps the text's kind of line break.
    EXPECT_EQ(ListFunctionHeaders("x\nSub A()\rvoid f(int b)\n"),
              "001 at line 0002  Sub A()\n002 at line 0003  void f(int b)\n");
    EXPECT_EQ(ListFunctionHeaders("nothing to list\r\n"), "");
}

// File tests for ExtractBinaryStrings, which work under the per-test directory reached through
// path().
class BinaryStringsTest : public ProgramDirTest {
protected:
    // Writes the bytes to in.bin, fails the test if the tool returns a ToolFailure, and returns
    // whatever was written to in.bin.str.
    QByteArray extract(const QByteArray& input) {
        WriteBytes(path("in.bin"), input);
        EXPECT_FALSE(ExtractBinaryStrings(path("in.bin"), path("in.bin.str")).has_value());
        return ReadBytes(path("in.bin.str"));
    }
};

TEST_F(BinaryStringsTest, RunsOfFourOrMorePrintableBytesOneALine) {
    using namespace std::string_literals;
    struct Case {
        std::string input;
        std::string output;
    };
    // Every output line ends in CR LF whatever break the input had. In the first case 'abc' is
    // dropped because it has only three bytes before the NUL.
    const Case cases[] = {
        {"abc\0defg\x01"s, "defg\r\n"},
        {"abc", "abc\r\n"},                          // a file of printable bytes alone comes out whole
        {"", ""},
        {"line one\nline two\r\nend", "line one\r\nline two\r\n"},  // LF ends a run as CR does
        {"\x01wxyz", "wxyz\r\n"},                    // a run at the end of the file is kept
        {"\x1f\x7f\x1e\x1f\x7f\x1f\x7f\x80", "\x1f\x7f\x1f\x7f\r\n"},
    };
    for (const Case& c : cases) {
        const QByteArray input = QByteArray::fromStdString(c.input);
        EXPECT_EQ(extract(input), QByteArray::fromStdString(c.output)) << input.toHex().toStdString();
    }
    // Runs across the reader's blocks stay whole.
    const QByteArray xs(3'000'001, 'x');
    // The leading 0x02 and the NUL cut the input into one run of 3,000,001 bytes and 'abcd', so
    // exactly two lines are expected.
    EXPECT_EQ(extract(QByteArray("\x02") + xs + '\0' + "abcd"), xs + "\r\nabcd\r\n");
}

TEST_F(BinaryStringsTest, AFailureLeavesTheOldOutputAndSaysWhy) {
    WriteBytes(path("out.str"), "kept");
    // A missing input must give a failure with a non-empty description and must leave out.str
    // holding 'kept'.
    const std::optional<ToolFailure> failure = ExtractBinaryStrings(path("missing.bin"), path("out.str"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->description.isEmpty());
    EXPECT_EQ(ReadBytes(path("out.str")), "kept");
}

class HtmlConversionTest : public ProgramDirTest {};

TEST_F(HtmlConversionTest, APageOfTheFileWithItsLineBreaksAndBytes) {
    // The '&' in the file name is escaped in the title. The byte after 'caf' comes through as the
    // same single byte, so the text is not recoded. A blank line becomes a bare <BR>, and the last
    // line still gets one although it has no break.
    WriteBytes(path("a&b.txt"), "caf\xe9 <b> & more\r\nsee http://x.example/?q=1&r=2\r\n\r\nlast");
    ASSERT_FALSE(ConvertToHtml(path("a&b.txt"), path("a&b.txt.html")).has_value());
    EXPECT_EQ(ReadBytes(path("a&b.txt.html")),
              "<HTML>\r\n"
              "<HEAD><TITLE>a&amp;b.txt\r\n"
              "</TITLE></HEAD>\r\n"
              "<BODY  bgcolor=white><P>\r\n"
              "<FONT color=black>\r\n"
              "\r\n"
              "caf\xe9 &lt;b&gt; &amp; more<BR>\r\n"
              "see <a href=\"http://x.example/?q=1&amp;r=2\">http://x.example/?q=1&amp;r=2</a><BR>\r\n"
              "<BR>\r\n"
              "last<BR>\r\n"
              "</FONT>\r\n</P>\r\n</BODY>\r\n</HTML>\r\n\r\n\r\n\r\n");

    WriteBytes(path("unix.txt"), "one\ntwo\rthree\n");
    ASSERT_FALSE(ConvertToHtml(path("unix.txt"), path("unix.html")).has_value());
    // With LF breaks in the input the page uses LF throughout, and the lone CR between 'two' and
    // 'three' comes out as a line of its own.
    EXPECT_TRUE(ReadBytes(path("unix.html")).contains("\n\none<BR>\ntwo<BR>\nthree<BR>\n</FONT>\n"));
}

TEST_F(HtmlConversionTest, AnUnreadableFileLeavesAnOldPageAlone) {
    WriteBytes(path("old.html"), "old");
    EXPECT_TRUE(ConvertToHtml(path("missing.txt"), path("old.html")).has_value());
    EXPECT_EQ(ReadBytes(path("old.html")), "old");
}

// Each tool that writes a file, stopped before it is done, leaves the old output whole.
TEST_F(HtmlConversionTest, AStoppedFileToolLeavesTheOldOutput) {
    // Three megabytes of CR LF text that all three tools can read.
    WriteBytes(path("in.txt"), QByteArray(3'000'000, 'x') + "\r\nend\r\n");
    using Tool = std::function<void(JobContext&)>;
    const Tool tools[] = {
        [this](JobContext& job) { ExtractBinaryStrings(path("in.txt"), path("out"), &job); },
        [this](JobContext& job) { ExtractPrintableStrings(path("in.txt"), path("out"), &job); },
        [this](JobContext& job) { ConvertToHtml(path("in.txt"), path("out"), &job); },
    };
    for (const Tool& tool : tools) {
        WriteBytes(path("out"), "old");
        BackgroundJob job;
        // The job spins until stop() has been requested, so each tool starts with its stop already
        // set. It must then give up without replacing 'out'.
        job.start([&tool](JobContext& context) {
            while (!context.stopRequested()) {
            }
            tool(context);
            return QVariant();
        });
        job.stop();
        // The job must go idle within 20 seconds before 'out' is checked.
        ASSERT_TRUE(job.waitForIdle(20000));
        EXPECT_EQ(ReadBytes(path("out")), "old");
    }
}

}  // namespace
}  // namespace mirel::test
