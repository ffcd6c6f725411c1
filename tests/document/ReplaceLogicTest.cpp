#include <gtest/gtest.h>

#include "document/ReplaceLogic.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(MergeHistory, NewestFirstOneSpellingNoEmptiesAtMostTheLimit) {
    struct Case {
        QString newest;
        QStringList entries;
        QStringList expected;
    };
    const Case cases[] = {
        {"cat", {"dog", "bird"}, {"cat", "dog", "bird"}},
        {"Dog", {"cat", "dog"}, {"Dog", "cat"}},           // typed again: moves to the top
        {"", {"cat", "", "CAT", "dog"}, {"cat", "dog"}},   // first spelling met stays
        {"cat", {}, {"cat"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeHistory(c.newest, c.entries), c.expected) << qPrintable(c.newest);

    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QString::number(i);
    const QStringList kept = MergeHistory(QStringLiteral("new"), many);
    ASSERT_EQ(kept.size(), ReplaceHistoryLimit);
    EXPECT_EQ(kept.front(), "new");
    EXPECT_EQ(kept.back(), "98");
}

TEST(SelectionMatches, BlanksAroundAreIgnoredCaseOnlyWithoutMatchCase) {
    EXPECT_TRUE(SelectionMatches(" Cat ", "cat", false));
    EXPECT_FALSE(SelectionMatches("Cat", "cat", true));
    EXPECT_TRUE(SelectionMatches("cat ", " cat", true));
    EXPECT_FALSE(SelectionMatches("", "", false));
    EXPECT_FALSE(SelectionMatches("cats", "cat", false));
}

TEST(OccurrencesToReplace, NeverOverlapAndKeepInsideTheRange) {
    const QByteArray bytes("aaa cat aaa");
    const SearchableText text{SearchableText::Units::Utf8, bytes.constData(), nullptr, bytes.size()};
    const auto positions = [&](const QString& find, qint64 start, qint64 end, int options = 0) {
        QList<qint64> at;
        for (const TextRange& range :
             OccurrencesToReplace(text, TextFinder(find, options, SearchableText::Units::Utf8), start, end))
            at << range.position;
        return at;
    };
    EXPECT_EQ(positions("aa", 0, bytes.size()), (QList<qint64>{0, 8}));
    EXPECT_EQ(positions("a", 1, 10), (QList<qint64>{1, 2, 5, 8, 9}));  // not 10: past the range
    EXPECT_EQ(positions("CAT", 0, 100, FindMatchCase), QList<qint64>{});
    EXPECT_EQ(positions("CAT", 0, 100), QList<qint64>{4});
    EXPECT_EQ(positions("", 0, 100), QList<qint64>{});
}

TEST(ReplaceStatusTexts, KeepTheirWording) {
    EXPECT_EQ(ReplaceRangeText(3, 40), "Replacing Text from Byte Position 3 to  40");
    EXPECT_EQ(ReplaceStatusText(7, 3, 40), "Current Pos = 7. (Replacing Text from 3 to  40");
}

}  // namespace
}  // namespace mirel::test
