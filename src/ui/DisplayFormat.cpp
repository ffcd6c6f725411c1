/*
 * Formats counts with thousands separators.
 */
#include "ui/DisplayFormat.h"

namespace mirel {

QString FormatCount(qint64 value) {
    const bool negative = value < 0;
    QString digits = QString::number(value).remove(QLatin1Char('-'));
    // Commas go in counting from the right, with the sign already removed: "1234567" gets one at
    // 4, then at 1, giving "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatThousands(qint64 value) { return value == 0 ? QString() : FormatCount(value); }

}  // namespace mirel
