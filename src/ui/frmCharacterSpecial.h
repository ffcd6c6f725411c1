#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mirel {

// The code the special characters dialog picked last, in decimal ("0" to "255"); "" when
// nothing was picked.
extern QString ChosenCharCode;

// The special characters dialog ("ASCII Character Set"): one of the 256 single-byte
// characters, picked from the list, by typing the character or by typing its code. Every
// caller reaches it through UserDialogs::pickCharacter, so tests can answer in its place.
class frmCharacterSpecial : public QDialog {
    Q_OBJECT
public:
    explicit frmCharacterSpecial(QWidget* parent = nullptr);

    // Shows the dialog modally under the title; returns what it leaves in ChosenCharCode.
    static QString Pick(QWidget* parent, const QString& title);

    // The list's entry for a code: the code in three digits, three blanks, the character.
    static QString EntryText(int code);

private:
    void BuildControls();
    void ShowCharacter(const QString& letter);
    void lstChars_Click(int code);
    void txtASCII_Change(const QString& typed);
    void txtLetter_Change(const QString& typed);
    void cmdOK_Click();

    QListWidget* lstChars = nullptr;
    QLineEdit* txtLetter = nullptr;
    QLineEdit* txtASCII = nullptr;
    QLabel* lblDisplay = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace mirel
