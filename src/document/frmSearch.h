#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mirel {

class MainWindowServices;

// The quick search dialog ("Search"): finds the text of its box in the text area, one
// occurrence a click, within the find state's range, and hands the text over to the power
// search. Modeless: it stays open while the user edits and moves from file to file. With
// "Regular expression" the text is a pattern; one that does not compile is named under the
// box and nothing is searched.
// While a large file is still going into the text area, searching it would see half of it:
// beeps and says so in the status bar, and returns true.
bool RefuseWhileLoading(MainWindowServices& services);

class frmSearch : public QDialog {
    Q_OBJECT
public:
    frmSearch(MainWindowServices& services, QWidget* parent);

    // The find state and the current file, shown again.
    void RefreshSearchDialog();
    void setSearchText(const QString& text);

    // Where the settings keep the "Regular expression" choice of this dialog, find next and
    // find all.
    static inline const QString RegexSection = QStringLiteral("Search");
    static inline const QString RegexKey = QStringLiteral("FindRegex");

signals:
    // "Power Search" was pressed with this text.
    void powerSearchClicked(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void txtSearch_Change(const QString& text);
    void cmdFind_Click();
    void cmdTop_Click();
    void chkRegex_Click(bool checked);
    int Options() const;

    MainWindowServices& m_services;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkRegex = nullptr;
    QLabel* lblPatternError = nullptr;
    QPushButton* cmdFind = nullptr;  // Command1 index 0
    QPushButton* cmdTop = nullptr;   // Command1 index 3
    QPushButton* cmdPowerSearch = nullptr;
    QPushButton* cmbCancel = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblPos = nullptr;
};

}  // namespace mirel
