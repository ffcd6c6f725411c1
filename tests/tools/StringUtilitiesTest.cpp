/*
 * Tests of the small string helpers: line breaks and tabs turned into blanks, text cut at the
 * first NUL, padding to a column, texts longer than a 16-bit counter, and the form of the version
 * string.
 */
#include <QRegularExpression>

#include "support/TestSupport.h"
#include "tools/modString.h"

namespace mirel::test {
namespace {

TEST(StringUtilitiesTest, LineBreaksAndTabsBecomeBlanksOneCharacterAtATime) {
    struct Case {
        QString (*function)(const QString&);
        const char16_t* input;
        const char16_t* expected;
    };
    // Each CR and each LF becomes one blank, and each tab four blanks wherever it stands, so
    // "ab\tc" becomes "ab", four blanks, then "c".
    const Case cases[] = {
        {ReplaceLineBreaks, u"a\r\nb", u"a  b"},  // CR LF: two blanks
        {ReplaceLineBreaks, u"\ra\n\nb\r", u" a  b "},
        {ReplaceLineBreaks, u"tab\tand é stay", u"tab\tand é stay"},
        {ReplaceLineBreaks, u"", u""},
        {ExpandTabs, u"\tx", u"    x"},
        {ExpandTabs, u"ab\tc\t\t", u"ab    c        "},  // no tab stops
        {ExpandTabs, u"no tabs\r\n", u"no tabs\r\n"},
        {ExpandTabs, u"", u""},
    };
    for (const Case& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(c.function(input), QString::fromUtf16(c.expected)) << input.toStdString();
    }
}

TEST(StringUtilitiesTest, TrimAtNullKeepsThePartBeforeTheFirstNul) {
    EXPECT_EQ(TrimAtNull(""), "");
    EXPECT_EQ(TrimAtNull(QString(QChar(0)) + "abc"), "");
    EXPECT_EQ(TrimAtNull(QString("ab") + QChar(0) + "c" + QChar(0)), "ab");
    EXPECT_EQ(TrimAtNull("no nul"), "no nul");
}

TEST(StringUtilitiesTest, PadRightLeavesOneBlankAfterTheColumn) {
    struct PadCase {
        QString text;
        int width;
        QString expected;
    };
    // A text no longer than the width is padded to width + 1 characters; a longer text, or a
    // negative width, leaves it as it is.
    const PadCase cases[] = {
        {"ab", 5, "ab    "},        // length N + 1
        {"abcde", 5, "abcde "},     // exactly N long still gets its blank
        {"abcdef", 5, "abcdef"},    // longer than N: unchanged
        {"", 0, " "},
        {"x", -3, "x"},
    };
    for (const PadCase& c : cases) {
        // A copy is passed because PadRight changes its argument in place as well as returning the
        // result.
        QString text = c.text;
        EXPECT_EQ(PadRight(text, c.width), c.expected) << c.text.toStdString() << " / " << c.width;
        EXPECT_EQ(text, c.expected) << "the argument is padded too";
    }
}

TEST(StringUtilitiesTest, LongTextsAreHandledWhole) {
    // Well past the 32,767 characters of a 16-bit counter.
    const QString line = QString("a\tb\r\n").repeated(20000);
    const QString joined = ReplaceLineBreaks(line);
    EXPECT_EQ(joined.size(), line.size());
    EXPECT_FALSE(joined.contains('\r') || joined.contains('\n'));
    EXPECT_EQ(ExpandTabs(line).size(), line.size() + 3 * 20000);
    QString padded = "x";
    EXPECT_EQ(PadRight(padded, 100000).size(), 100001);
}

TEST(StringUtilitiesTest, VersionStringIsVFollowedByTheProgramVersion) {
    EXPECT_TRUE(QRegularExpression(R"(^v\d+\.\d+\.\d+$)").match(VersionString()).hasMatch()) << VersionString().toStdString();
}

}  // namespace
}  // namespace mirel::test
