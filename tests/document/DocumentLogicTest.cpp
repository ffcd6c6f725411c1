/*
 * Checks the document-logic helpers on their own, each called with literal inputs and compared
 * with its exact result. The helpers cover rich-text detection by file name, rounding byte sizes
 * to thousands, the large-file question, the caret status text and the Windows-1252 conversion
 * question.
 */
#include "document/DocumentLogic.h"

#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// Only the last three characters count, in any case. "notrtf" passes with no dot, "b.rtf.txt"
// fails because it ends in "txt", and "tf" is too short to match.
TEST(DocumentLogicTest, RichTextGoesByTheLastThreeCharacters) {
    EXPECT_TRUE(IsRichTextName("/a/b.rtf"));
    EXPECT_TRUE(IsRichTextName("/a/B.RTF"));
    EXPECT_TRUE(IsRichTextName("/a/notrtf"));
    EXPECT_FALSE(IsRichTextName("/a/b.rtf.txt"));
    EXPECT_FALSE(IsRichTextName("tf"));
}

// Sizes divide by 1000 with ties rounding to even: 1000499 gives 1000.499, so 1000. 1000500 is a
// tie whose even neighbour is 1000. 1001500 is a tie that goes up to 1002. The question comes only
// when the rounded size is above the limit, as 1000501 gives 1,001k against 1000.
TEST(DocumentLogicTest, LargeFilesAreQuestionedAboveTheLimit) {
    EXPECT_EQ(SizeInThousands(1000499), 1000);
    EXPECT_EQ(SizeInThousands(1000500), 1000);  // half to even
    EXPECT_EQ(SizeInThousands(1001500), 1002);
    EXPECT_FALSE(LargeFileQuestion("f", 1000499, 1000).has_value());
    EXPECT_FALSE(LargeFileQuestion("f", 1000499, 0).has_value());  // 0 means the default limit
    EXPECT_EQ(LargeFileQuestion("/d/f.log", 1000501, 1000),
              "/d/f.log is 1,001k\r\nDo you still want to view this file as text ?");
    // 104857600 bytes is 104857.6 thousand, which rounds to 104,858k and is shown with a thousands
    // separator.
    EXPECT_EQ(LargeFileQuestion("f", 104857600, 1000), "f is 104,858k\r\nDo you still want to view this file as text ?");
    // A negative size, as from a failed size query, never asks.
    EXPECT_FALSE(LargeFileQuestion("f", -1, 1000).has_value());
}

TEST(DocumentLogicTest, CaretPositionTexts) {
    // The position is zero-based and shown plus one. At the end of the text it reads EOF and drops
    // the word "bytes", which leaves two spaces. With the ASCII option, the first character after
    // the caret is shown with its code. Empty text there gives "= ?", a NUL prints nothing between
    // the quotes, and € gives its code point 8364 rather than a byte.
    const struct {
        qint64 position, length;
        int line, lines;
        bool showAscii;
        QString after;
        QString expected;
    } cases[] = {
        {5, 1234, 3, 40, false, "a", " 6 of 1,234 bytes (3 of 40 lines) "},
        {5, 1234, 3, 40, true, "a", " 6 of 1,234 bytes (3 of 40 lines) letter 'a' = asc(97) "},
        {1234, 1234, 40, 40, false, "", " EOF of 1,234  (40 of 40 lines) "},
        {1234, 1234, 40, 40, true, "", " EOF of 1,234  (40 of 40 lines) letter '' = ? "},
        {0, 3, 1, 1, true, QString(QChar(0)), " 1 of 3 bytes (1 of 1 lines) letter '' = asc(0) "},
        {0, 0, 1, 1, false, "", " EOF of 0  (1 of 1 lines) "},
        {0, 4, 1, 1, true, QString::fromUtf8("€"), QString::fromUtf8(" 1 of 4 bytes (1 of 1 lines) letter '€' = asc(8364) ")},
    };
    // The expected text is streamed into the failure message so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(CaretPositionText(c.position, c.length, c.line, c.lines, c.showAscii, c.after), c.expected)
            << c.expected.toStdString();
}

TEST(DocumentLogicTest, TheConversionQuestionNamesTheCharacter) {
    // The question names the exact character that Windows-1252 cannot hold, here one outside the
    // Basic Multilingual Plane.
    EXPECT_EQ(ConversionQuestion(QStringLiteral("\U0001F600")),
              QStringLiteral("This file is stored as Windows-1252, which cannot hold \U0001F600. Convert the whole file to "
                             "UTF-8?"));
}

}  // namespace
}  // namespace mirel::test
