#pragma once

#include <QColor>
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirel {

class MainWindowServices;

// The display options dialog ("Display Options for Mirel"): the three font presets, each
// shown as a sample in its font, and the background colour. Ok stores them; the text area
// takes a preset when it is next chosen, and a background colour picked here at once.
class frmMirelFonts : public QDialog {
    Q_OBJECT
public:
    frmMirelFonts(MainWindowServices& services, QWidget* parent);

    void cmdFont_Click(int index);
    void cmdBackcolour_Click();
    void cmdDefault_Click();
    void cmdOK_Click();

    // The background colour picked in the dialog, none when it was not.
    std::optional<QColor> pickedBackColor() const { return m_picked; }

private:
    QFont SampleFont(int index) const;
    void SetSample(int index, const QFont& font);
    void ShowBackColor(const QColor& color);

    MainWindowServices& m_services;
    QLabel* lblFontName[3] = {};
    QPushButton* cmdFont[3] = {};
    QComboBox* cmbFont = nullptr;
    QPushButton* cmdBackcolour = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QColor m_backColor;
    std::optional<QColor> m_picked;
};

}  // namespace mirel
