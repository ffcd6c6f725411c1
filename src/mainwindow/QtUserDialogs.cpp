/*
 * Implements the user dialogs with Qt widgets: message boxes, a choice among named buttons, text
 * input, a notice with a "don't ask again" box, file, font, colour, folder and character pickers,
 * and the beep. The dialogs built here run modally through exec or a static Qt getter, with
 * m_parent as their parent. The helpers in the anonymous namespace translate between the program's
 * button, icon and result enums and QMessageBox's, including the answer given when a box is closed
 * without a button. The file, font and colour pickers return an empty string or nullopt when
 * cancelled.
 */
#include "mainwindow/QtUserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/LayoutGeometry.h"
#include "browse/frmBrowseFolders.h"
#include "browse/frmSetupPathList.h"
#include "ui/frmCharacterSpecial.h"

namespace mirel {

namespace {

QMessageBox::StandardButtons ToStandardButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum; a single Ok button is used then.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// button is the exec() result, compared against QMessageBox standard button values.
MsgResult FromStandardButton(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default:  // closed with Escape or the window's close button
        // For example, Escape on a YesNo box reads as No, on an Ok box as Ok, and on OkCancel,
        // YesNoCancel or RetryCancel as Cancel.
        return buttons == MsgButtons::YesNo ? MsgResult::No
               : buttons == MsgButtons::Ok  ? MsgResult::Ok
                                            : MsgResult::Cancel;
    }
}

}  // namespace

MsgResult QtUserDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box(ToIcon(icon), TitleForDisplay(title), text, ToStandardButtons(buttons), m_parent);
    // Escape is tied to No explicitly, since this set has no Cancel button.
    if (buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return FromStandardButton(box.exec(), buttons);
}

int QtUserDialogs::choose(const QString& text, const QString& title, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, TitleForDisplay(title), text, QMessageBox::NoButton, m_parent);
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const bool wayOut = i == choices.size() - 1;
        // Only the last choice gets the reject role, and it also becomes the Escape button below;
        // all the others accept.
        buttons.append(box.addButton(choices[i], wayOut ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.isEmpty())
        box.setEscapeButton(buttons.last());
    box.exec();
    // clickedButton matches none of the buttons when the box closed without a press; indexOf then
    // gives -1, and the last choice is returned. With three choices that is 2, and with no choices
    // the result is -1.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return static_cast<int>(chosen >= 0 ? chosen : choices.size() - 1);
}

QString QtUserDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                std::optional<QPoint> positionTwips) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(TitleForDisplay(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (positionTwips)
        dialog.move(positionTwips->x() / TwipsPerPixel, positionTwips->y() / TwipsPerPixel);
    // Cancel and an accepted empty entry both yield an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

NoticeAnswer QtUserDialogs::notice(const QString& title, const QString& text) {
    QDialog box(m_parent);
    box.setObjectName(QStringLiteral("frmInformation"));
    box.setWindowTitle(TitleForDisplay(title));
    // The layout and widgets are children of box and are destroyed with it when the function
    // returns.
    auto* layout = new QVBoxLayout(&box);
    auto* message = new QLabel(text, &box);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    auto* dontAsk = new QCheckBox(QStringLiteral("Dont ask me again"), &box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(message);
    layout->addWidget(dontAsk);
    layout->addWidget(buttons);
    // Only the OK button accepts; Escape or the close button rejects, and then the check box does
    // not count.
    const bool accepted = box.exec() == QDialog::Accepted;
    return {accepted && dontAsk->isChecked()};
}

QString QtUserDialogs::openFileName(const QString& title, const QString& startPath, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, TitleForDisplay(title), startPath, filter);
}

QString QtUserDialogs::saveFileName(const QString& title, const QString& startPath, const QString& filter) {
    // The caller asks its own question before replacing a file; the dialog must not ask first.
    return QFileDialog::getSaveFileName(m_parent, TitleForDisplay(title), startPath, filter, nullptr,
                                        SaveFileDialogOptions());
}

QFileDialog::Options QtUserDialogs::SaveFileDialogOptions() { return QFileDialog::DontConfirmOverwrite; }

std::optional<QFont> QtUserDialogs::pickFont(const QFont& initial) {
    bool ok = false;
    // ok is false when the dialog was cancelled, and the returned font is then discarded.
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> QtUserDialogs::pickColor(const QColor& initial, const QString& title) {
    const QColor color = QColorDialog::getColor(initial, m_parent, title);
    // getColor returns an invalid colour on cancel, which becomes nullopt.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

QString QtUserDialogs::pickFolder(const QString& startFolder) { return frmBrowseFolders::Pick(m_parent, startFolder); }

QString QtUserDialogs::setupPathList(const PathListSetup& setup) {
    return frmSetupPathList::Run(m_parent, *this, setup);
}

QString QtUserDialogs::pickCharacter(const QString& title) { return frmCharacterSpecial::Pick(m_parent, title); }

void QtUserDialogs::beep() { QApplication::beep(); }

}  // namespace mirel
