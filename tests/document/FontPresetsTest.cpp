/*
 * These tests check how colours convert to and from their stored numbers and how font presets read
 * back from the settings file, including the defaults used when keys are missing.
 */
#include <gtest/gtest.h>

#include "app/SessionState.h"
#include "app/modConfig.h"
#include "document/FontPresets.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// 16711680 is 0xFF0000, which is blue because red sits in the low byte. (1, 2, 3) gives 1 + 2×256
// + 3×65536 = 197121.
TEST(StoredColor, RedIsTheLowByteBothWays) {
    EXPECT_EQ(StoredColor("255"), QColor(255, 0, 0));
    EXPECT_EQ(StoredColor("16711680"), QColor(0, 0, 255));
    EXPECT_EQ(ColorForSettings(QColor(1, 2, 3)), "197121");
}

class FontPresetsTest : public ProgramDirTest {};

// The settings file does not exist. faces is indexed by the preset value itself, so VariableFont,
// FixedFont and SystemFont are used as 0, 1 and 2.
TEST_F(FontPresetsTest, MissingKeysGiveThePresetsFaceAndNinePoints) {
    SessionState session;
    session.IniFileName = path("empty.ini");
    const QString faces[] = {"Arial", "Courier", "System"};
    for (int choice : {VariableFont, FixedFont, SystemFont}) {
        const FontPreset preset = ReadFontPreset(session, choice);
        EXPECT_EQ(preset.name, faces[choice]);
        EXPECT_EQ(preset.size, 9);
        EXPECT_FALSE(preset.bold || preset.italic);
    }
    // A fractional size of 11.5 reads back unchanged.
    WriteFontPreset(session, SystemFont, {"Mono", 11.5, true, true});
    const FontPreset stored = ReadFontPreset(session, SystemFont);
    EXPECT_EQ(stored.name, "Mono");
    EXPECT_EQ(stored.size, 11.5);
    EXPECT_TRUE(stored.bold && stored.italic);
}

}  // namespace
}  // namespace mirel::test
