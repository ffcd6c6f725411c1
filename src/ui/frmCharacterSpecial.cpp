/*
 * A modal picker for one of 256 single-byte codes. The list, the character field and the code
 * field update one another, and the large label previews the current character. OK or a
 * double-click writes the decimal code into ChosenCharCode and accepts the dialog. Pick clears
 * that global before showing the dialog, so closing it any other way returns an empty string.
 */
#include "ui/frmCharacterSpecial.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ByteEncoding.h"

namespace mirel {

// Cleared by Pick, and set by cmdOK_Click when a valid code is confirmed.
QString ChosenCharCode;

namespace {

constexpr int CodeCount = 256;

// The character of a single-byte code, as the text area's single-byte documents show it.
QString CharacterOf(int code) { return QString(Windows1252Char(static_cast<std::uint8_t>(code))); }

// Control characters would break the list's lines or show nothing: their pictures stand in.
QString Visible(const QString& letter) {
    // Only a single character below 32 is replaced: code 10 becomes U+240A, its picture in the
    // block starting at U+2400.
    if (letter.size() == 1 && letter[0].unicode() < 32)
        return QString(QChar(0x2400 + letter[0].unicode()));
    return letter;
}

// The code of a number typed as text; -1 when it is none of the 256.
int CodeOfNumber(const QString& typed) {
    bool ok = false;
    // Surrounding blanks are allowed: " 65 " gives 65, while "300", "-1" and "abc" give -1.
    const int code = typed.trimmed().toInt(&ok);
    return ok && code >= 0 && code < CodeCount ? code : -1;
}

}  // namespace

frmCharacterSpecial::frmCharacterSpecial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCharacterSpecial"));
    setWindowTitle(QStringLiteral("ASCII Character Set"));
    BuildControls();
    // Rows are added in code order, so a row's index equals its code.
    for (int code = 0; code < CodeCount; ++code)
        lstChars->addItem(EntryText(code));
}

QString frmCharacterSpecial::Pick(QWidget* parent, const QString& title) {
    ChosenCharCode.clear();
    frmCharacterSpecial dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // The exec result is ignored; only what cmdOK_Click left in ChosenCharCode counts.
    dialog.exec();
    return ChosenCharCode;
}

QString frmCharacterSpecial::EntryText(int code) {
    // Code 65 gives "065   " followed by its character; the code is zero-padded to three digits.
    return QStringLiteral("%1   ").arg(code, 3, 10, QLatin1Char('0')) + Visible(CharacterOf(code));
}

void frmCharacterSpecial::BuildControls() {
    lblDisplay = new QLabel(this);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    lblDisplay->setTextFormat(Qt::PlainText);  // "<" is a character here, never markup
    lblDisplay->setAlignment(Qt::AlignCenter);
    lblDisplay->setMinimumSize(64, 64);
    lblDisplay->setFont(QFont(QStringLiteral("Arial"), 36));

    txtLetter = new QLineEdit(this);
    txtLetter->setObjectName(QStringLiteral("txtLetter"));
    txtLetter->setAccessibleName(QStringLiteral("Character"));
    txtASCII = new QLineEdit(this);
    txtASCII->setObjectName(QStringLiteral("txtASCII"));
    txtASCII->setAccessibleName(QStringLiteral("Character code"));
    // The validator still lets through intermediate text, such as an empty field, so every handler
    // checks the code again with CodeOfNumber.
    txtASCII->setValidator(new QIntValidator(0, CodeCount - 1, txtASCII));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, it is triggered by Enter in either field.
    cmdOK->setDefault(true);

    lstChars = new QListWidget(this);
    lstChars->setObjectName(QStringLiteral("lstChars"));
    lstChars->setAccessibleName(QStringLiteral("Characters"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblDisplay);
    auto* fields = new QVBoxLayout;
    fields->addWidget(txtLetter);
    fields->addWidget(txtASCII);
    top->addLayout(fields);
    top->addWidget(cmdOK, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstChars, 1);  // the list takes whatever room the dialog is given

    // currentRowChanged passes the row, which equals the code; a cleared selection passes -1,
    // which lstChars_Click ignores.
    connect(lstChars, &QListWidget::currentRowChanged, this, &frmCharacterSpecial::lstChars_Click);
    connect(lstChars, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lstChars_Click(lstChars->row(item));
        cmdOK_Click();
    });
    // textEdited fires only when the user types, not on setText, so the two fields updating each
    // other cannot call back and forth.
    connect(txtASCII, &QLineEdit::textEdited, this, &frmCharacterSpecial::txtASCII_Change);
    connect(txtLetter, &QLineEdit::textEdited, this, &frmCharacterSpecial::txtLetter_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmCharacterSpecial::cmdOK_Click);
}

void frmCharacterSpecial::ShowCharacter(const QString& letter) { lblDisplay->setText(Visible(letter)); }

void frmCharacterSpecial::lstChars_Click(int code) {
    if (code < 0 || code >= CodeCount)
        return;
    txtLetter->setText(CharacterOf(code));
    txtASCII->setText(QString::number(code));
    ShowCharacter(txtLetter->text());
}

void frmCharacterSpecial::txtASCII_Change(const QString& typed) {
    const int code = CodeOfNumber(typed);
    if (code < 0)
        return;  // not (yet) a code: the character stays as it was
    txtLetter->setText(CharacterOf(code));
    ShowCharacter(txtLetter->text());
}

void frmCharacterSpecial::txtLetter_Change(const QString& typed) {
    if (typed.isEmpty())
        return;
    // Only the first character typed counts; the rest of the field is left as it is.
    const int code = Windows1252Byte(typed[0].unicode());
    if (code < 0)
        return;  // a character no single byte stands for
    txtASCII->setText(QString::number(code));
    ShowCharacter(typed.left(1));
}

void frmCharacterSpecial::cmdOK_Click() {
    if (txtASCII->text().isEmpty())
        txtASCII->setText(QStringLiteral("0"));
    const int code = CodeOfNumber(txtASCII->text());
    if (code < 0)
        return;  // a number beyond 255 picks nothing; the dialog stays for a better one
    ChosenCharCode = QString::number(code);
    accept();
}

}  // namespace mirel
