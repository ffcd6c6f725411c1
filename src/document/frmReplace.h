#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace mirel {

class BackgroundJob;
class MainWindowServices;

// The Replace dialog: finds the text of `cmbSearch` in the text area within the find
// state's range and replaces it by the text of `cmbReplaceText`, one occurrence a click or
// all at once. Modeless; both texts keep a history in "search.log" and "replace.log",
// saved however the dialog is closed. With "Regular expression" the text to find is a
// pattern and the replacement may take its groups ($1, $&); a pattern that cannot be used
// is named under the box and nothing is replaced.
class frmReplace : public QDialog {
    Q_OBJECT
public:
    frmReplace(MainWindowServices& services, QWidget* parent);

    void setSearchText(const QString& text);
    // Shows where the range starts and ends.
    void ShowRange();
    // Waits for a running Replace All and applies it (tests, and a file about to change).
    void finishReplaceAll();
    // Drops a running Replace All: another text is coming into the area.
    void stopReplaceAll();

    void cmdFindNext_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void lblPos_Click();
    void cmdASCII_Click(int index);

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    int Options() const;
    void chkRegex_Click(bool checked);
    // Shows why the pattern cannot be used and returns true; clears the error otherwise.
    bool PatternRefused();
    std::optional<QString> SelectionReplacement() const;
    void ShowStatus();
    void StartReplaceAll();
    void ApplyReplaceAll(const QVariant& found);
    void SaveHistories();

    MainWindowServices& m_services;
    QComboBox* cmbSearch = nullptr;
    QComboBox* cmbReplaceText = nullptr;
    QPushButton* cmdASCII[2] = {nullptr, nullptr};
    QComboBox* Combo3 = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkRegex = nullptr;
    QLabel* lblPatternError = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblPos = nullptr;
    BackgroundJob* m_replaceAll = nullptr;
    // What Replace All works on, kept while it runs: a change to the text in the meantime
    // makes it search again.
    QString m_replaceWith;
    bool m_textChanged = false;
    bool m_historiesSaved = false;
};

}  // namespace mirel
