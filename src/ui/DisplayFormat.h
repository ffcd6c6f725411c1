#pragma once

#include <QString>

namespace mirel {

// "###,###,##0": digits grouped by three with ",", zero shown as "0".
QString FormatCount(qint64 value);
// "###,###": the same grouping, but zero shows as nothing.
QString FormatThousands(qint64 value);

}  // namespace mirel
