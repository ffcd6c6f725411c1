/*
 * Reads and writes the three display font presets and the font list entries in the session's
 * settings, and converts colours to and from their stored number. Each preset field is a key in
 * section "screen", named by the preset's prefix followed by the field. A choice out of range
 * falls back to the variable preset everywhere.
 */
#include "document/FontPresets.h"

#include "app/SessionState.h"
#include "app/modConfig.h"

namespace mirel {

namespace {

const QString ScreenSection = QStringLiteral("screen");

struct PresetKeys {
    const char* prefix;
    const char* face;  // used when no name is stored
};
constexpr PresetKeys Presets[] = {{"Variable", "Arial"}, {"Fixed", "Courier"}, {"System", "System"}};

QString Key(int choice, const char* field) {
    // For example, choice 1 and "Size" make the key "FixedSize".
    return QString::fromLatin1(Presets[choice].prefix) + QString::fromLatin1(field);
}

int Clamped(int choice) { return choice < VariableFont || choice > SystemFont ? VariableFont : choice; }

}  // namespace

QColor StoredColor(const QString& value) {
    const qint64 rgb = static_cast<qint64>(IniNumber(value));
    // Red is the low byte: 255 gives red and 16711680 gives blue.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString ColorForSettings(const QColor& color) {
    // This is the inverse of StoredColor, so pure green gives 65280.
    return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

FontPreset ReadFontPreset(const SessionState& session, int choice) {
    choice = Clamped(choice);
    FontPreset preset;
    preset.name = ReadSetting(session, ScreenSection, Key(choice, "Name"));
    if (preset.name.isEmpty())
        preset.name = QString::fromLatin1(Presets[choice].face);
    const double size = IniNumber(ReadSetting(session, ScreenSection, Key(choice, "Size")));
    // Any size below 4, such as 3.5, gives 9 points.
    preset.size = size >= 4 ? size : 9;
    QString bold = ReadSetting(session, ScreenSection, Key(choice, "Bold"));
    QString italic = ReadSetting(session, ScreenSection, Key(choice, "Italic"));
    preset.bold = IniBool(bold);
    preset.italic = IniBool(italic);
    return preset;
}

void WriteFontPreset(const SessionState& session, int choice, const FontPreset& preset) {
    choice = Clamped(choice);
    WriteSetting(session, ScreenSection, Key(choice, "Name"), preset.name);
    WriteSetting(session, ScreenSection, Key(choice, "Size"), QString::number(preset.size));
    WriteSetting(session, ScreenSection, Key(choice, "Bold"), BoolToIni(preset.bold));
    WriteSetting(session, ScreenSection, Key(choice, "Italic"), BoolToIni(preset.italic));
}

std::array<QString, 3> FontChoiceEntries(const SessionState& session) {
    const auto entry = [&](const char* key, const char* unset) {
        const QString stored = ReadSetting(session, QStringLiteral("Screen"), QString::fromLatin1(key));
        // An empty setting falls back to the face named beside its key.
        return stored.isEmpty() ? QString::fromLatin1(unset) : stored;
    };
    return {entry("FontVariable", "Arial"), entry("FontFixed", "Courier"), entry("FontSystem", "System")};
}

FontPreset DefaultFontPreset(int choice) {
    // A choice out of range gives the variable preset's defaults.
    switch (Clamped(choice)) {
    case FixedFont: return {QStringLiteral("Courier"), 9, false, false};
    case SystemFont: return {QStringLiteral("System"), 10, true, false};
    default: return {QStringLiteral("MS Sans Serif"), 9, false, false};
    }
}

}  // namespace mirel
