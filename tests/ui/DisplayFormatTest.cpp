/*
 * Checks FormatCount and FormatThousands on the same values. Both group digits by three with
 * commas, also past 32 bits and after a leading minus, and they differ only at zero, where
 * FormatThousands gives an empty string.
 */
#include "ui/DisplayFormat.h"

#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(DisplayFormatTest, GroupsDigitsByThree) {
    const struct {
        qint64 value;
        QString count;
        QString thousands;
    } cases[] = {
        {0, "0", ""},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1,000"},
        {1234567, "1,234,567", "1,234,567"},
        {3000000000LL, "3,000,000,000", "3,000,000,000"},
        {-1234, "-1,234", "-1,234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCount(c.value), c.count) << c.value;
        EXPECT_EQ(FormatThousands(c.value), c.thousands) << c.value;
    }
}

}  // namespace
}  // namespace mirel::test
