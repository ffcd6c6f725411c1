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
            EXPECT_EQ(found.length, length) << c.text << " / " << c.wanted;
        }
    }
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
