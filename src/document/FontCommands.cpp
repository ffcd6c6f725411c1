/*
 * Builds the toolbar font list and the menu commands that pick one of its three entries, and keeps
 * the text area's font in step with the chosen entry's stored preset. At start-up,
 * RestoreFontChoices fills the list before RestoreFontPreset looks up the stored name in it. Each
 * pick, whether from the list, a shortcut or a caller, goes through ApplyPreset, which reads the
 * preset from the session settings. The Display Options dialog is made once, and when accepted it
 * may change the text area's background colour.
 */
#include "document/FontCommands.h"

#include <QComboBox>

#include "app/SessionState.h"
#include "document/FontPresets.h"
#include "document/TextArea.h"
#include "document/frmMirelFonts.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"

namespace mirel {

FontCommands::FontCommands(MainWindowServices& services, QWidget* toolbar)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("FontCommands"));
    cmbFont = new QComboBox(toolbar);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setAccessibleName(QStringLiteral("Font"));
    cmbFont->addItems({QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("System")});
    cmbFont->setGeometry(8 * 28 + 424, 4, 150, 22);  // after the contents button
    connect(cmbFont, &QComboBox::activated, this, &FontCommands::ApplyPreset);

    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
    } picks[] = {{"mnuOptionsFontPick_1", "Variable Width Font", Qt::Key_F6},
                 {"mnuOptionsFontPick_2", "Fixed Width Font", Qt::Key_F7},
                 {"mnuOptionsFontPick_3", "System Font", Qt::Key_F8}};
    // Table row i picks list entry i, so Ctrl+F6 shows the variable preset, Ctrl+F7 the fixed one
    // and Ctrl+F8 the system one.
    for (int i = 0; i < 3; ++i)
        NewCommand(this, picks[i].name, QString::fromLatin1(picks[i].caption), [this, i] { SelectFont(i); })
            ->setShortcut(QKeySequence(Qt::CTRL | picks[i].key));
    NewCommand(this, "mnuOptionsFonts", QStringLiteral("Display Options ..."), &FontCommands::mnuOptionsFonts_Click);
}

void FontCommands::RestoreFontChoices() {
    cmbFont->clear();
    for (const QString& entry : FontChoiceEntries(m_services.session()))
        cmbFont->addItem(entry);
}

// The size the text was left in (restored just before) outlives the preset's own size:
// otherwise every start would undo the last change of the font size.
void FontCommands::RestoreFontPreset() {
    const SessionState& session = m_services.session();
    const bool sizeStored = !ReadSetting(session, QStringLiteral("font"), QStringLiteral("size")).isEmpty() ||
                            !ReadSetting(session, QStringLiteral("Screen"), QStringLiteral("fontSize")).isEmpty();
    // The size is read before SelectFont overwrites it with the preset's size.
    const double size = txtNotes.fontSize();
    const QString name = ReadSetting(session, QStringLiteral("font"), QStringLiteral("name"));
    // No stored name means the variable preset. A stored name picks the last list entry with that
    // text, and a name not in the list changes nothing.
    int choice = name.isEmpty() ? int(VariableFont) : -1;
    for (int i = cmbFont->count() - 1; i >= 0 && choice < 0; --i)
        if (cmbFont->itemText(i) == name)
            choice = i;
    if (choice < 0)
        return;
    SelectFont(choice);
    if (sizeStored)
        txtNotes.setFontSize(size);
}

void FontCommands::SelectFont(int choice) {
    // A choice out of range is ignored, and this also covers an empty list.
    if (choice < 0 || choice >= cmbFont->count())
        return;
    cmbFont->setCurrentIndex(choice);
    ApplyPreset(choice);
}

void FontCommands::ApplyPreset(int choice) {
    txtNotes.setFontName(cmbFont->itemText(choice));
    // The preset's face replaces the list entry's name that was set just before.
    const FontPreset preset = ReadFontPreset(m_services.session(), choice);
    txtNotes.setFontName(preset.name);
    txtNotes.setFontSize(preset.size);
    txtNotes.setFontBold(preset.bold);
    txtNotes.setFontItalic(preset.italic);
}

// Shown window-modal without waiting, so the main window's event loop keeps running.
void FontCommands::mnuOptionsFonts_Click() {
    if (!m_dialog) {
        m_dialog = new frmMirelFonts(m_services, &m_services.mainWindow());
        // The background colour changes only on accept, and only when the dialog reports a picked
        // colour.
        connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog.data()] {
            if (const std::optional<QColor> color = dialog->pickedBackColor())
                txtNotes.setBackColor(*color);
        });
    }
    m_dialog->open();
}

frmMirelFonts* FontCommands::fontsDialog() const { return m_dialog; }

}  // namespace mirel
