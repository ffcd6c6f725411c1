/*
 * Tests the window-free helpers behind replacing. These cover merging the search history,
 * comparing a selection with the find text, listing occurrences inside a range, expanding regular
 * expression replacements, and the status texts. Text is handed over as a SearchableText over a
 * byte buffer with its units. A TextFinder built from the pattern, options and units does the
 * matching for each helper.
 */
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
    // Entries compare without case. "Dog" pushes out "dog" and goes first. With an empty newest,
    // the empties are dropped and only the first spelling met of a repeated entry is kept: "cat"
    // before "CAT".
    const Case cases[] = {
        {"cat", {"dog", "bird"}, {"cat", "dog", "bird"}},
        {"Dog", {"cat", "dog"}, {"Dog", "cat"}},           // typed again: moves to the top
        {"", {"cat", "", "CAT", "dog"}, {"cat", "dog"}},   // first spelling met stays
        {"cat", {}, {"cat"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeHistory(c.newest, c.entries), c.expected) << qPrintable(c.newest);

    // 150 entries plus "new" exceed the limit. A size equal to ReplaceHistoryLimit with "98" last
    // means the list is "new" then "0" through "98", 100 entries, with the rest cut off.
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QString::number(i);
    const QStringList kept = MergeHistory(QStringLiteral("new"), many);
    ASSERT_EQ(kept.size(), ReplaceHistoryLimit);
    EXPECT_EQ(kept.front(), "new");
    EXPECT_EQ(kept.back(), "98");
}

TEST(SelectionMatches, BlanksAroundAreIgnoredCaseOnlyWithoutMatchCase) {
    // Both sides are trimmed before comparing. An empty pair never matches, and a longer selection
    // such as "cats" is not a match.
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
    // The search resumes at the end of each match. "aa" at 0 uses positions 0 and 1, so the a at 2
    // cannot start another. The next match is at 8, and the lone a at 10 is left over.
    EXPECT_EQ(positions("aa", 0, bytes.size()), (QList<qint64>{0, 8}));
    // The end is exclusive: the range from 1 to 10 admits 9, and 5 is the a inside "cat".
    EXPECT_EQ(positions("a", 1, 10), (QList<qint64>{1, 2, 5, 8, 9}));  // not 10: past the range
    EXPECT_EQ(positions("CAT", 0, 100, FindMatchCase), QList<qint64>{});
    EXPECT_EQ(positions("CAT", 0, 100), QList<qint64>{4});
    // An empty pattern finds nothing rather than matching at every position.
    EXPECT_EQ(positions("", 0, 100), QList<qint64>{});
}

TEST(ReplacementsFor, ExpandEachRegularExpressionMatch) {
    struct Case {
        SearchableText::Units units;
        const char* pattern;
        const char* replacement;
        QStringList texts;
    };
    // The same source is held as UTF-8, single bytes or UTF-16, and every case must give the same
    // QString texts. $1 and $2 are groups and $& is the whole match. A group that took no part
    // expands to nothing.
    const Case cases[] = {
        {SearchableText::Units::Utf8, "(\\w+)@([^ ]+)", "$2 at $1", {"b at a", "é at x"}},
        {SearchableText::Units::SingleByte, "(\\w+)@([^ ]+)", "$2 at $1", {"b at a", "é at x"}},
        {SearchableText::Units::Utf16, "(\\w+)@([^ ]+)", "<$&>", {"<a@b>", "<x@é>"}},
        {SearchableText::Units::Utf8, "a(x)?@", "[$1]", {"[]"}},  // a group that took no part
    };
    const QString source = QString::fromUtf8("a@b x@é");
    for (const Case& c : cases) {
        SearchableCopy copy;
        copy.units = c.units;
        if (c.units == SearchableText::Units::Utf16)
            copy.utf16 = source;
        else if (c.units == SearchableText::Units::Utf8)
            copy.bytes = source.toUtf8();
        else
            copy.bytes = QByteArray("a@b x@\xE9");
        const TextFinder finder(c.pattern, FindRegex, c.units);
        const Replacements found = ReplacementsFor(copy.view(), finder, c.replacement, 0, copy.view().size);
        EXPECT_EQ(found.texts, c.texts) << c.pattern << " units " << int(c.units);
        // One range for each replacement text.
        EXPECT_EQ(found.ranges.size(), std::size_t(c.texts.size()));
    }
    // A literal search replaces every occurrence by the text as it is.
    const QByteArray bytes("$1 $1");
    const SearchableText text{SearchableText::Units::Utf8, bytes.constData(), nullptr, bytes.size()};
    // Without FindRegex, $ sequences are not expanded. Both ranges share the single literal text
    // in texts.
    const Replacements literal =
        ReplacementsFor(text, TextFinder("$1", 0, SearchableText::Units::Utf8), "$&", 0, bytes.size());
    EXPECT_EQ(literal.ranges.size(), 2u);
    EXPECT_EQ(literal.texts, QStringList{"$&"});
}

TEST(ReplacementsFor, ARunawayMatchReplacesNothing) {
    // The first alternative matches "x" before the newline. On the a's, the nested (a+)+ keeps
    // backtracking, because "!" stops $ from matching. The partial result is dropped and problem()
    // says why.
    const QByteArray bytes = "x\n" + QByteArray(40, 'a') + "!";  // one match, then one that runs away
    const SearchableText text{SearchableText::Units::Utf8, bytes.constData(), nullptr, bytes.size()};
    const TextFinder finder("x$|(a+)+$", FindRegex, SearchableText::Units::Utf8);
    EXPECT_TRUE(ReplacementsFor(text, finder, "y", 0, bytes.size()).ranges.empty());
    EXPECT_FALSE(finder.problem().isEmpty());
}

TEST(ReplacementForSelection, OnlyWhenTheSelectionIsOneWholeMatch) {
    const QByteArray bytes("id=42;");
    const SearchableText text{SearchableText::Units::Utf8, bytes.constData(), nullptr, bytes.size()};
    const TextFinder finder("(\\w+)=(\\d+)", FindRegex, SearchableText::Units::Utf8);
    // The two numbers after the finder read as start and length. (0,5) is "id=42", one whole
    // match, so "$2=$1" gives "42=id". An empty selection never matches.
    EXPECT_EQ(ReplacementForSelection(text, finder, 0, 5, "$2=$1"), std::optional<QString>("42=id"));
    EXPECT_EQ(ReplacementForSelection(text, finder, 0, 4, "$2=$1"), std::nullopt);  // part of a match
    EXPECT_EQ(ReplacementForSelection(text, finder, 0, 6, "$2=$1"), std::nullopt);  // more than one
    EXPECT_EQ(ReplacementForSelection(text, finder, 1, 0, "$2=$1"), std::nullopt);
}

TEST(ReplaceStatusTexts, KeepTheirWording) {
    // The double space before the end value is part of both expected texts.
    EXPECT_EQ(ReplaceRangeText(3, 40), "Replacing Text from Byte Position 3 to  40");
    EXPECT_EQ(ReplaceStatusText(7, 3, 40), "Current Pos = 7. (Replacing Text from 3 to  40");
}

}  // namespace
}  // namespace mirel::test
