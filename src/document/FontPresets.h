#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace mirel {

struct SessionState;

// A colour as the settings keep it: a decimal number with red in the low byte.
QColor StoredColor(const QString& value);
QString ColorForSettings(const QColor& color);

// The display font presets, by their place in the font choice list.
enum FontChoice { VariableFont = 0, FixedFont = 1, SystemFont = 2 };

struct FontPreset {
    QString name;
    double size = 9;
    bool bold = false;
    bool italic = false;
};

// The preset as stored in section "screen": the preset's own face when no name is stored,
// 9 points when the size is missing or below 4.
FontPreset ReadFontPreset(const SessionState& session, int choice);
void WriteFontPreset(const SessionState& session, int choice, const FontPreset& preset);
// The entries of the font choice list as start-up fills it.
std::array<QString, 3> FontChoiceEntries(const SessionState& session);
// What the display options dialog's Default button gives, by font choice.
FontPreset DefaultFontPreset(int choice);

}  // namespace mirel
