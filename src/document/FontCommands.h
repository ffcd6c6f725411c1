#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;

namespace mirel {

class MainWindowServices;
class TextArea;
class frmMirelFonts;

// The display font and colour of the text area: the font choice list `cmbFont` on the
// toolbar with its three presets (also on Ctrl+F6, Ctrl+F7, Ctrl+F8 and the text pop-up),
// and the Display Options dialog that edits the presets and the background colour.
class FontCommands : public QObject {
    Q_OBJECT
public:
    FontCommands(MainWindowServices& services, QWidget* toolbar);

    // Start-up steps: the list's entries as stored, then the preset of the stored font name.
    void RestoreFontChoices();
    void RestoreFontPreset();

    // Selects the entry (0 variable, 1 fixed, 2 system) and shows the text in its preset.
    void SelectFont(int choice);
    void mnuOptionsFonts_Click();
    // The display options dialog while it is open.
    frmMirelFonts* fontsDialog() const;

private:
    void ApplyPreset(int choice);

    MainWindowServices& m_services;
    TextArea& txtNotes;
    QComboBox* cmbFont = nullptr;
    QPointer<frmMirelFonts> m_dialog;
};

}  // namespace mirel
