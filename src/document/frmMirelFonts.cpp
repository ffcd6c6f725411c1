/*
 * Shows three sample labels, each drawn in the font of one stored preset, plus a background colour
 * painted on the dialog itself, and stores them all when Ok is pressed. The labels' fonts are the
 * dialog's only record of the font choices: a font button changes one label, Default resets all
 * three, and Ok reads them back through SampleFont. m_backColor always holds the colour shown,
 * while m_picked is set only by a pick, so pickedBackColor() stays empty until the colour dialog
 * returns a colour. Cancel goes straight to reject, so nothing is written and the stored presets
 * stay as they were.
 */
#include "document/frmMirelFonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/SessionState.h"
#include "app/modConfig.h"
#include "document/FontPresets.h"
#include "ui/DialogControls.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// The samples' order in the dialog, and the preset each one shows.
constexpr int SamplePreset[3] = {FixedFont, VariableFont, SystemFont};

// Copies every preset field into a QFont, with a fractional point size allowed, so a label can
// show the preset as it will look.
QFont PresetFont(const FontPreset& preset) {
    QFont font(preset.name);
    font.setPointSizeF(preset.size);
    font.setBold(preset.bold);
    font.setItalic(preset.italic);
    return font;
}

}  // namespace

// Row i of the grid shows the preset SamplePreset[i], so rows 0, 1 and 2 are the fixed, variable
// and system presets.
frmMirelFonts::frmMirelFonts(MainWindowServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("frmMirelFonts"));
    setWindowTitle(QStringLiteral("Display Options for Mirel"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString captions[3] = {QStringLiteral("Fixed Width Font"), QStringLiteral("Variable Width Font"),
                                 QStringLiteral("System Font")};
    const QString buttons[3] = {QStringLiteral("Fixed Font"), QStringLiteral("Variable Font"),
                                QStringLiteral("System Font")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        lblFontName[i] = new QLabel(captions[i], this);
        lblFontName[i]->setObjectName(QStringLiteral("lblFontName_") + QString::number(i));
        lblFontName[i]->setAccessibleName(captions[i]);
        cmdFont[i] = NewDialogButton(buttons[i], QStringLiteral("cmdFont_") + QString::number(i), this);
        connect(cmdFont[i], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
        grid->addWidget(lblFontName[i], i, 0);
        grid->addWidget(cmdFont[i], i, 1);
        // The sample starts from the stored preset, so an untouched row is written back unchanged
        // by Ok.
        SetSample(i, PresetFont(ReadFontPreset(services.session(), SamplePreset[i])));
    }
    auto* defaultLabel = new QLabel(QStringLiteral("Default Font to use"), this);
    cmbFont = new QComboBox(this);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setAccessibleName(defaultLabel->text());
    cmbFont->addItems({QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("System")});
    cmbFont->setCurrentIndex(0);
    defaultLabel->setBuddy(cmbFont);
    grid->addWidget(defaultLabel, 3, 0);
    grid->addWidget(cmbFont, 3, 1);
    cmdBackcolour = NewDialogButton(QStringLiteral("Backcolor"), QStringLiteral("cmdBackcolour"), this);
    cmdDefault = NewDialogButton(QStringLiteral("Default"), QStringLiteral("cmdDefault"), this);
    cmdOK = NewDialogButton(QStringLiteral("Ok"), QStringLiteral("cmdOK"), this);
    cmdCancel = NewDialogButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {cmdBackcolour, cmdDefault, cmdOK, cmdCancel})
        row->addWidget(button);
    grid->addLayout(row, 4, 0, 1, 2);
    connect(cmdBackcolour, &QPushButton::clicked, this, &frmMirelFonts::cmdBackcolour_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmMirelFonts::cmdDefault_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMirelFonts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The colour stored last, so that Ok without a pick stores it again unchanged.
    const QString stored = ReadSetting(services.session(), QStringLiteral("Screen"), QStringLiteral("BackColor"));
    // ShowBackColor does not set m_picked, so showing the stored colour here does not count as a
    // pick.
    ShowBackColor(stored.isEmpty() ? QColor(Qt::white) : StoredColor(stored));
}

// The index must be 0 to 2, because it indexes the three labels with no check.
QFont frmMirelFonts::SampleFont(int index) const { return lblFontName[index]->font(); }

void frmMirelFonts::SetSample(int index, const QFont& font) { lblFontName[index]->setFont(font); }

// The colour goes in the Window role, and setAutoFillBackground makes the dialog actually paint
// that role behind its controls.
void frmMirelFonts::ShowBackColor(const QColor& color) {
    m_backColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

// The picker starts at the sample's current font; when it is cancelled it returns no font and the
// sample stays as it was.
void frmMirelFonts::cmdFont_Click(int index) {
    if (const std::optional<QFont> font = m_services.dialogs().pickFont(SampleFont(index)))
        SetSample(index, *font);
}

// This is the only place m_picked is set, so the dialog reports a colour only after the user has
// chosen one.
void frmMirelFonts::cmdBackcolour_Click() {
    if (const std::optional<QColor> color = m_services.dialogs().pickColor(m_backColor, QStringLiteral("Choose Background Colour"))) {
        ShowBackColor(*color);
        m_picked = *color;
    }
}

// Only the samples change; nothing is stored until Ok, so Cancel after Default keeps the stored
// presets.
void frmMirelFonts::cmdDefault_Click() {
    for (int i = 0; i < 3; ++i)
        SetSample(i, PresetFont(DefaultFontPreset(SamplePreset[i])));
}

// The fixed sample (row 0) is also written to the "font" section's bold, italic, name and size
// keys, besides its preset.
void frmMirelFonts::cmdOK_Click() {
    const SessionState& session = m_services.session();
    const QFont fixed = SampleFont(0);
    const QString font = QStringLiteral("font");
    WriteSetting(session, font, QStringLiteral("bold"), BoolToIni(fixed.bold()));
    WriteSetting(session, font, QStringLiteral("italic"), BoolToIni(fixed.italic()));
    WriteSetting(session, font, QStringLiteral("name"), fixed.family());
    // The size keeps its fraction as text, for example 10.5 points is stored as "10.5".
    WriteSetting(session, font, QStringLiteral("size"), QString::number(fixed.pointSizeF()));
    // This is the colour shown, which is the stored one unless a pick replaced it, so Ok without a
    // pick writes the same value back.
    WriteSetting(session, QStringLiteral("Screen"), QStringLiteral("BackColor"), ColorForSettings(m_backColor));
    // The presets are written system first, then fixed, then variable, each from its own row
    // through SamplePreset.
    for (int sample : {2, 0, 1}) {
        const QFont shown = SampleFont(sample);
        WriteFontPreset(session, SamplePreset[sample], {shown.family(), shown.pointSizeF(), shown.bold(), shown.italic()});
    }
    accept();
}

}  // namespace mirel
