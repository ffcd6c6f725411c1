/*
 * Turns stored setting text into a 16-bit number, and passes reads and writes of the session's
 * settings file to the settings store under the file name the session holds.
 */
#include "app/SessionState.h"

#include <limits>

#include "app/modConfig.h"

namespace mirel {

qint16 SettingInt16(const QString& value) {
    const std::optional<qint32> number = IniInteger(value);
    // A value that is not a number is rejected the same way as one outside -32768..32767.
    if (!number || *number < std::numeric_limits<qint16>::min() || *number > std::numeric_limits<qint16>::max())
        throw SettingRejected{6, QStringLiteral("Overflow")};
    return static_cast<qint16>(*number);
}

QString ReadSetting(const SessionState& session, const QString& section, const QString& key) {
    return ReadIni(session.IniFileName, section, key);
}

void WriteSetting(const SessionState& session, const QString& section, const QString& key, const QString& value) {
    WriteIni(section, key, value, session.IniFileName);
}

}  // namespace mirel
