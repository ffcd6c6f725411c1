#include <QByteArray>

#include "app/ByteEncoding.h"
#include "document/FindLogic.h"
#include "document/TextSearch.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

using Units = SearchableText::Units;

// The text in the given units, as the text area would hand it over.
SearchableCopy Copy(const QString& text, Units units) {
    SearchableCopy copy;
    copy.units = units;
    if (units == Units::Utf16)
        copy.utf16 = text;
    else if (units == Units::Utf8)
        copy.bytes = text.toUtf8();
    else
        EncodeWindows1252(text, &copy.bytes);
    return copy;
}

struct FindCase {
    const char* text;
    const char* wanted;
    int options;
    qint64 position;  // in UTF-16 units of `text`; -1: not found
    qint64 length;
};

// Every case in every encoding the text area holds: positions count the encoding's units.
template <std::size_t N>
void ExpectInEveryEncoding(const FindCase (&cases)[N]) {
    for (Units units : {Units::Utf8, Units::SingleByte, Units::Utf16}) {
        for (const FindCase& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            const SearchableCopy copy = Copy(text, units);
            const TextRange found = TextFinder(QString::fromUtf8(c.wanted), c.options, units).find(copy.view(), 0, copy.view().size);
            if (c.position < 0) {
                EXPECT_FALSE(found.found()) << c.text << " / " << c.wanted;
                continue;
            }
            // The expected place in this encoding's units.
            const qint64 position = Copy(text.left(c.position), units).view().size;
            const qint64 length = Copy(text.mid(c.position, c.length), units).view().size;
            EXPECT_EQ(found.position, position) << c.text << " / " << c.wanted << " units " << int(units);
            EXPECT_EQ(found.length, length) << c.text << " / " << c.wanted << " units " << int(units);
        }
    }
}

TEST(TextFinder, FindsByTheRulesInEveryEncoding) {
    const FindCase cases[] = {
        {"Hello world", "world", 0, 6, 5},
        {"Hello World", "world", 0, 6, 5},
        {"Hello World", "world", FindMatchCase, -1, 0},
        {"CAFÉ café", "café", FindMatchCase, 5, 4},
        {"xx CAFÉ", "café", 0, 3, 4},                        // é finds É
        {"cats cat", "cat", FindWholeWord, 5, 3},
        {"cat_s cat9 cat", "cat", FindWholeWord, 11, 3},   // "_" and digits belong to words
        {"(cat)", "cat", FindWholeWord, 1, 3},
        {"écat cat", "cat", FindWholeWord, 5, 3},           // é is a letter
        {"abc", "", 0, -1, 0},
        {"abc", "abcd", 0, -1, 0},
    };
    ExpectInEveryEncoding(cases);
}

TEST(TextFinder, AnOccurrenceMustLieWhollyInsideTheRange) {
    const SearchableCopy copy = Copy("abcabc", Units::Utf8);
    const TextFinder finder("abc", 0, Units::Utf8);
    EXPECT_EQ(finder.find(copy.view(), 1, 6).position, 3);
    EXPECT_FALSE(finder.find(copy.view(), 1, 5).found());
    EXPECT_EQ(finder.find(copy.view(), 0, 100).position, 0);  // an end past the text is the text's end
}

TEST(TextFinder, TextASingleByteFileCannotHoldIsFoundNowhere) {
    const SearchableCopy copy = Copy("x?y", Units::SingleByte);
    EXPECT_FALSE(TextFinder(QString::fromUtf8("€?"), FindMatchCase, Units::SingleByte).find(copy.view(), 0, 3).found());
    EXPECT_FALSE(TextFinder(QString::fromUtf8("Ω"), 0, Units::SingleByte).find(copy.view(), 0, 3).found());
}

TEST(TextFinder, BrokenUtf8BytesMatchNothingButDoNotStopTheSearch) {
    SearchableCopy copy;
    copy.units = Units::Utf8;
    copy.bytes = QByteArray("\xC3 \xE9t\xC3\xA9", 6);
    EXPECT_EQ(TextFinder(QString::fromUtf8("É"), 0, Units::Utf8).find(copy.view(), 0, 6).position, 4);
}

TEST(TextFinder, FindAllCountsOverlappingOccurrences) {
    const SearchableCopy copy = Copy("aaaa", Units::Utf8);
    const std::vector<TextRange> all = TextFinder("aa", 0, Units::Utf8).findAll(copy.view(), 0, 4);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].position, 2);
}

// A regular expression finds by its matches in every encoding; positions count the units.
TEST(TextFinder, FindsRegularExpressionMatchesInEveryEncoding) {
    const FindCase cases[] = {
        {"tel 12-345", "\\d+-\\d+", FindRegex, 4, 6},
        {"CAFÉ café", "caf.", FindRegex | FindMatchCase, 5, 4},
        {"xx CAFÉ", "c.f[éÉ]", FindRegex, 3, 4},
        {"cats cat", "c\\w+", FindRegex | FindWholeWord, 0, 4},
        {"cats cat", "cat", FindRegex | FindWholeWord, 5, 3},
        {"one\r\ntwo", "^t", FindRegex, 5, 1},
        {"a(b", "(", FindRegex, -1, 0},   // does not compile: finds nothing
        {"abc", "", FindRegex, -1, 0},
    };
    ExpectInEveryEncoding(cases);
}

TEST(TextFinder, SaysWhyARegularExpressionFindsNothing) {
    const SearchableCopy copy = Copy(QString(40, 'a') + "!", Units::Utf8);
    const TextFinder bad("a(b", FindRegex, Units::Utf8);
    EXPECT_FALSE(bad.find(copy.view(), 0, copy.view().size).found());
    EXPECT_EQ(bad.problem(), "missing closing parenthesis at position 3");
    EXPECT_EQ(FindTextProblem("a(b", FindRegex, Units::Utf8), bad.problem());
    EXPECT_EQ(FindTextProblem("a(b", 0, Units::Utf8), "");  // as text it is fine

    const TextFinder runaway("(a+)+$", FindRegex, Units::Utf8);
    EXPECT_FALSE(runaway.find(copy.view(), 0, copy.view().size).found());
    EXPECT_FALSE(runaway.problem().isEmpty());
    const TextFinder plain("zzz", FindRegex, Units::Utf8);
    EXPECT_FALSE(plain.find(copy.view(), 0, copy.view().size).found());
    EXPECT_EQ(plain.problem(), "");  // nothing wrong: simply not there
}

// The range's end is the text's end to a pattern: $ holds there, nothing reaches past it.
TEST(TextFinder, ARegularExpressionMatchesInsideTheRange) {
    const SearchableCopy copy = Copy("abcabc", Units::Utf8);
    const TextFinder finder("c$|ab", FindRegex, Units::Utf8);
    EXPECT_EQ(finder.find(copy.view(), 1, 6).position, 3);
    EXPECT_EQ(finder.find(copy.view(), 4, 6).position, 5);
    EXPECT_EQ(finder.find(copy.view(), 1, 3).position, 2);
    EXPECT_FALSE(TextFinder("bca", FindRegex, Units::Utf8).find(copy.view(), 0, 3).found());
}

// Matches go on after each other, and an empty match moves one on, so find-all ends.
TEST(TextFinder, FindAllTakesRegularExpressionMatchesOneAfterAnother) {
    const SearchableCopy copy = Copy("aaaa b", Units::Utf8);
    const auto positions = [&](const QString& pattern) {
        QList<qint64> at;
        for (const TextRange& range : TextFinder(pattern, FindRegex, Units::Utf8).findAll(copy.view(), 0, 6))
            at << range.position << range.length;
        return at;
    };
    EXPECT_EQ(positions("aa"), (QList<qint64>{0, 2, 2, 2}));
    EXPECT_EQ(positions("a*"), (QList<qint64>{0, 4, 4, 0, 5, 0}));
    EXPECT_EQ(positions("\\b"), (QList<qint64>{0, 0, 4, 0, 5, 0}));
}

TEST(FindLogic, AnswersAndTexts) {
    EXPECT_EQ(LineNumberAnswer(" 12 "), 12);
    for (const char* refused : {"", "abc", "1.5", "0", "-3", "+4", "99999999999999999999999"})
        EXPECT_FALSE(LineNumberAnswer(refused).has_value()) << refused;
    EXPECT_EQ(JumpedToLineText("7", 40), " Jumped to Line 7 of 40 lines)");
    EXPECT_EQ(SearchRangeText(3, 120), "Byte Position 3 of 120");
    EXPECT_EQ(HighlightColour(""), QColor(255, 0, 0));
    EXPECT_EQ(HighlightColour("16711680"), QColor(0, 0, 255));  // red in the low byte
}

}  // namespace
}  // namespace mirel::test
