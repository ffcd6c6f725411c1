#include <QByteArray>

#include "search/RegexPattern.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

using Encoding = RegexPattern::Encoding;
using Outcome = RegexPattern::Outcome;

// "start-end" of the first match and of each group ("-" for a group that took no part), or
// "none".
QString FirstMatch(const QString& pattern, const QByteArray& subject, bool caseSensitive = true,
                   Encoding encoding = Encoding::Utf8, qint64 from = 0) {
    const RegexPattern regex(pattern, caseSensitive, encoding);
    EXPECT_TRUE(regex.isValid()) << qPrintable(pattern) << ": " << qPrintable(regex.error());
    std::vector<RegexSpan> spans;
    if (regex.find(subject.constData(), subject.size(), from, &spans) != Outcome::Found)
        return QStringLiteral("none");
    QStringList parts;
    for (const RegexSpan& span : spans)
        parts << (span.found() ? QStringLiteral("%1-%2").arg(span.start).arg(span.end) : QStringLiteral("-"));
    return parts.join(' ');
}

TEST(RegexPattern, MatchesByTheEverydaySyntax) {
    struct Case {
        const char* pattern;
        QByteArray subject;
        bool caseSensitive;
        const char* expected;
    };
    const Case cases[] = {
        {"b+", "abbbc", true, "1-4"},
        {"b+?", "abbbc", true, "1-2"},                              // lazy
        {"(\\d+)-(\\d+)", "tel 12-345", true, "4-10 4-6 7-10"},     // groups
        {"(a)|(b)", "b", true, "0-1 - 0-1"},                        // a group that took no part
        {"cat|dog", "hotdog", true, "3-6"},
        {"[A-Z]\\w*", "hello World", true, "6-11"},
        {"\\bis\\b", "this is", true, "5-7"},
        {"foo(?=bar)", "foobaz foobar", true, "7-10"},              // look-ahead
        {"(?<=\\$)\\d+", "cost 5 or $7", true, "11-12"},            // look-behind
        {"\\s", "ab\tc", true, "2-3"},
        {"\\u00e9", "caf\xC3\xA9", true, "3-5"},                    // \uHHHH is a character
        {"WORLD", "hello world", false, "6-11"},
        {"WORLD", "hello world", true, "none"},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", false, "0-5"},  // case beyond ASCII in UTF-8
        {"x*", "abc", true, "0-0"},                                 // an empty match is a match
        {".", "\xC3\xA9", true, "0-2"},                             // a character, not a byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstMatch(QString::fromUtf8(c.pattern), c.subject, c.caseSensitive), QString::fromUtf8(c.expected))
            << c.pattern;
}

// CR LF, a lone CR and a lone LF each end a line: ^ and $ hold at every line's ends, and "."
// never takes a line break.
TEST(RegexPattern, LinesEndAtCrLfCrOrLf) {
    struct Case {
        const char* pattern;
        QByteArray subject;
        const char* expected;
    };
    const Case cases[] = {
        {"^b", "a\nb", "2-3"},     {"^b", "a\rb", "2-3"},     {"^b", "a\r\nb", "3-4"},
        {"a$", "a\r\nb", "0-1"},   {"a$", "a\rb", "0-1"},     {"^$", "a\r\n\r\nb", "3-3"},
        {"a.b", "a\rb", "none"},   {"a.b", "a\nb", "none"},   {"a\\sb", "a\nb", "0-3"},  // said outright
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstMatch(c.pattern, c.subject), QString::fromUtf8(c.expected)) << c.pattern << " in "
                                                                                  << c.subject.toPercentEncoding().constData();
}

TEST(RegexPattern, BrokenUtf8BytesMatchNothingAndNeverFail) {
    const QByteArray subject("\xC3 \xFF\xE9t\xC3\xA9", 7);
    EXPECT_EQ(FirstMatch(QString::fromUtf8("é"), subject), "5-7");
    EXPECT_EQ(FirstMatch("t.", subject), "4-7");
    EXPECT_EQ(FirstMatch("[^a]+", subject), "1-2");  // the space between the broken bytes
    // A start inside a character moves on to the next one.
    EXPECT_EQ(FirstMatch(".", "\xC3\xA9z", true, Encoding::Utf8, 1), "2-3");
}

TEST(RegexPattern, SingleByteTextIsMatchedAByteACharacter) {
    const QByteArray subject("caf\xE9 \x80 5", 9);  // Windows-1252: café € 5
    EXPECT_EQ(FirstMatch(QString::fromUtf8("é"), subject, true, Encoding::SingleByte), "3-4");
    EXPECT_EQ(FirstMatch(QString::fromUtf8("€ \\d"), subject, true, Encoding::SingleByte), "5-8");
    EXPECT_EQ(FirstMatch("caf.", subject, true, Encoding::SingleByte), "0-4");
    EXPECT_EQ(FirstMatch("CAF", subject, false, Encoding::SingleByte), "0-3");
    // A character that the text's encoding cannot hold is valid and found nowhere.
    const RegexPattern foreign(QString::fromUtf8("Ω|caf"), true, Encoding::SingleByte);
    EXPECT_TRUE(foreign.isValid());
    EXPECT_FALSE(foreign.canMatch());
    EXPECT_EQ(foreign.find(subject.constData(), subject.size(), 0, static_cast<RegexSpan*>(nullptr)), Outcome::NotFound);
}

TEST(RegexPattern, ABadPatternSaysWhatAndWhere) {
    struct Case {
        const char* pattern;
        const char* says;
    };
    const Case cases[] = {
        {"a(b", "missing closing parenthesis at position 3"},
        {"[a-", "missing terminating ] for character class at position 3"},
        {"*a", "quantifier does not follow a repeatable item at position 0"},
        {"\xC3\xA9(", "missing closing parenthesis at position 2"},  // counted in characters
    };
    for (Encoding encoding : {Encoding::Utf8, Encoding::SingleByte}) {
        for (const Case& c : cases) {
            const RegexPattern regex(QString::fromUtf8(c.pattern), true, encoding);
            EXPECT_FALSE(regex.isValid());
            EXPECT_EQ(regex.error(), QString::fromUtf8(c.says));
            EXPECT_EQ(regex.find("a(b", 3, 0, static_cast<RegexSpan*>(nullptr)), Outcome::NotFound);
        }
    }
}

// Nested repeats over a long run that does not match try every way to split it: the match
// gives up with a failure instead of running for years.
TEST(RegexPattern, ARunawayMatchFailsInsteadOfHanging) {
    const QByteArray subject = QByteArray(40, 'a') + "!";
    for (const char* pattern : {"(a+)+$", "(a|aa)+$", "(\\w+\\s?)+$"}) {
        const RegexPattern regex(pattern, true, Encoding::Utf8);
        ASSERT_TRUE(regex.isValid()) << pattern;
        EXPECT_EQ(regex.find(subject.constData(), subject.size(), 0, static_cast<RegexSpan*>(nullptr)), Outcome::Failed)
            << pattern;
    }
}

// Repeated groups over a line of a megabyte neither overflow a stack nor give up.
TEST(RegexPattern, ALongLineIsMatchedWhole) {
    const QByteArray subject = QByteArray(1 << 20, 'a') + "b";
    const RegexPattern regex("(a|c)+b", true, Encoding::Utf8);
    RegexSpan match;
    ASSERT_EQ(regex.find(subject.constData(), subject.size(), 0, &match), Outcome::Found);
    EXPECT_EQ(match.end - match.start, subject.size());
}

TEST(ExpandRegexReplacement, TakesGroupsWholeMatchAndDollars) {
    const QStringList groups = {"2024-05", "2024", "05"};
    const auto expand = [&](const QString& replacement, int groupCount = 2) {
        return ExpandRegexReplacement(replacement, groupCount, [&](int i) { return groups.value(i); });
    };
    struct Case {
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"$2/$1", "05/2024"}, {"[$&]", "[2024-05]"}, {"$$1", "$1"},   {"cost $", "cost $"},
        {"$3$0", "$3$0"},     {"$x", "$x"},          {"$10", "20240"}, {"$01", "2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.replacement), QString::fromUtf8(c.expected)) << c.replacement;
    EXPECT_EQ(expand("$12", 12), "");  // two digits when that group exists (empty here)
}

}  // namespace
}  // namespace mirel::test
