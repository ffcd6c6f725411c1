#include "app/FormGeometry.h"

#include "app/modConfig.h"

namespace mirel {

namespace {

// A size read the restoring way; nullopt when the stored text is no usable number.
std::optional<qint32> StoredSize(const QString& file, const QString& section, const char* key, bool usePosition,
                                 qint32 current, qint32 screen) {
    const std::optional<qint32> stored = IniInteger(ReadIni(file, section, QString::fromLatin1(key)));
    if (!stored)
        return std::nullopt;
    qint32 size = *stored;
    if (size == 0)
        size = usePosition ? screen / 4 * 3 : current;
    if (size < 100)
        size = screen / 4 * 3;
    return size;
}

}  // namespace

FormGeometry RestoredFormGeometry(const QString& file, const QString& section, bool usePosition,
                                  const FormGeometry& current, qint32 screenWidth, qint32 screenHeight) {
    FormGeometry geometry = current;
    geometry.height = StoredSize(file, section, "Height", usePosition, current.height, screenHeight)
                          .value_or(current.height);
    geometry.width = StoredSize(file, section, "Width", usePosition, current.width, screenWidth)
                         .value_or(current.width);
    if (usePosition) {
        geometry.left = IniInteger(ReadIni(file, section, QStringLiteral("Left"))).value_or(current.left);
        geometry.top = IniInteger(ReadIni(file, section, QStringLiteral("Top"))).value_or(current.top);
    } else {
        geometry.left = 0;
        geometry.top = 0;
    }
    return geometry;
}

void SaveFormGeometry(const QString& file, const QString& section, const FormGeometry& geometry, FormState state) {
    if (state == FormState::Normal) {
        WriteIni(section, QStringLiteral("Height"), QString::number(geometry.height), file);
        WriteIni(section, QStringLiteral("Width"), QString::number(geometry.width), file);
        WriteIni(section, QStringLiteral("Left"), QString::number(geometry.left), file);
        WriteIni(section, QStringLiteral("Top"), QString::number(geometry.top), file);
    }
    WriteIni(section, QStringLiteral("WindowState"), QString::number(static_cast<int>(state)), file);
}

}  // namespace mirel
