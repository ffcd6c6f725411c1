#include <random>

#include "document/DocumentLogic.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(LongLinesTest, LongestLineCountsBytesBetweenLineEnds) {
    const struct {
        QByteArray text;
        qint64 longest;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"ab\ncdef\ng", 4},
        {"abcd\r\nef", 4},
        {"ab\rcdefg\r", 5},
        {"\n\r\n\r", 0},
        {"\xC3\xA9t\xC3\xA9", 5},  // bytes, not characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongestLineLength(c.text.constData(), c.text.size()), c.longest) << c.text.toStdString();
}

TEST(LongLinesTest, LinesLongerThanTheLimitAreBrokenWhereTheyMayBe) {
    const struct {
        QByteArray text;
        QByteArray lineEnd;
        bool utf8;
        QByteArray broken;
    } cases[] = {
        // Lines within the limit pass unchanged, one of exactly the limit too.
        {"short\nlines\r\nonly\r", "\n", true, "short\nlines\r\nonly\r"},
        {"0123456789\n0123456789", "\n", true, "0123456789\n0123456789"},
        // A line past the limit is broken all along into lines of the width.
        {"01234567890\n0123456789", "\n", true, "0123\n4567\n890\n0123456789"},
        // After the last space or tab that keeps the piece within the limit.
        {"aaaaaa bbbbbbb", "\n", true, "aaaaaa \nbbbbbbb"},
        {"aaaaa\tbbb cccccc", "\n", true, "aaaaa\tbbb \ncccccc"},
        // A space early in the piece would leave a tiny line: cut at the limit instead.
        {"a bbbbbbbbbbbb", "\n", true, "a bbbbbbbb\nbbbb"},
        // Without spaces at the limit, as often as needed, with the file's own line end.
        {"abcdefghijklmnopqrstuvwxy\r\nz", "\r\n", true, "abcdefghij\r\nklmnopqrst\r\nuvwxy\r\nz"},
        // Never inside a UTF-8 character; a single-byte file has none to keep whole.
        {"aaaaaaaaa\xC3\xA9z", "\n", true, "aaaaaaaaa\n\xC3\xA9z"},
        {"aaaaaaa\xF0\x9F\x98\x80zz", "\n", true, "aaaaaaa\n\xF0\x9F\x98\x80zz"},
        {"aaaaaaaaa\xC3\xA9z", "\n", false, "aaaaaaaaa\xC3\n\xA9z"},
    };
    for (const auto& c : cases) {
        const qint64 width = c.broken.startsWith("0123\n") ? 4 : 10;
        LongLineBreaker breaker(10, width, c.lineEnd, c.utf8);
        QByteArray out = breaker.feed(c.text.constData(), c.text.size());
        out += breaker.finish();
        EXPECT_EQ(out, c.broken) << c.text.toStdString();
        EXPECT_EQ(breaker.breaksAdded(), out.count(c.lineEnd) - c.text.count(c.lineEnd)) << c.text.toStdString();
        EXPECT_EQ(breaker.longestLine(), LongestLineLength(c.text.constData(), c.text.size()));
    }
}

// A file arrives in blocks of whatever size the reader uses: the result must not depend on
// where they end (a CR LF or a UTF-8 character split between two blocks, a line that spans
// many), and nothing may be lost or added but the breaks.
TEST(LongLinesTest, BlocksGiveTheSameTextAsTheWhole) {
    std::mt19937 random(7);
    const QByteArray pieces[] = {"word", " ", "\t", "\r\n", "\n", "\r", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    QByteArray text;
    while (text.size() < 20000) {
        const unsigned pick = random() % 100;
        // Every other thousand bytes without spaces, so that lines are also cut at the limit.
        const bool spaces = text.size() / 1000 % 2 == 0;
        if (pick < 3)
            text += pieces[3 + pick];  // lines far longer than the limit, and some short ones
        else if (pick < 15 && spaces)
            text += pieces[1 + pick % 2];
        else if (pick < 40)
            text += pieces[6 + pick % 3];
        else
            text += pieces[0];
    }
    constexpr qint64 limit = 80;
    constexpr qint64 width = 30;
    const QByteArray whole = BreakLongLines(text, limit, width, "|");
    ASSERT_GT(whole.count('|'), 0);

    QByteArray restored = whole;
    EXPECT_EQ(restored.replace("|", ""), text);
    QByteArray split = whole;
    for (const QByteArray& line : split.replace('\r', '\n').split('\n')) {
        const QList<QByteArray> pieces = line.split('|');
        for (const QByteArray& piece : pieces) {
            EXPECT_LE(piece.size(), pieces.size() > 1 ? width : limit);
            EXPECT_EQ(QString::fromUtf8(piece).toUtf8(), piece) << "a character was cut";
        }
    }

    for (const qint64 blockSize : {1, 3, 29, 31, 81, 4096}) {
        LongLineBreaker breaker(limit, width, "|");
        QByteArray out;
        for (qint64 at = 0; at < text.size(); at += blockSize)
            out += breaker.feed(text.constData() + at, std::min<qint64>(blockSize, text.size() - at));
        out += breaker.finish();
        EXPECT_EQ(out, whole) << blockSize;
        EXPECT_EQ(breaker.breaksAdded(), whole.count('|'));
        EXPECT_EQ(breaker.longestLine(), LongestLineLength(text.constData(), text.size()));
    }
}

TEST(LongLinesTest, TheNoticeSaysHowLongTheLineIs) {
    EXPECT_EQ(LongLineNotice(52428800),
              "This file has a line of 52,428,800 bytes, too long to edit. It is shown broken into lines of at most "
              "2,000 bytes and read-only; Break Long Lines makes the breaks part of the text so that it can be "
              "edited and saved.");
}

}  // namespace
}  // namespace mirel::test
