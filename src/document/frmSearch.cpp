/*
 * Builds and runs the modeless quick search dialog. The constructor lays out the search box, the
 * three option boxes, the buttons and the file and range labels, and connects each control to a
 * handler. The dialog keeps no search state of its own: the find text, options, range and open
 * flag live in the session reached through MainWindowServices, and RefreshSearchDialog copies them
 * back into the controls after each change. Find searches the text area from FindStart to the
 * range end and then moves FindStart past the match, while Top moves it back to the beginning.
 * RefuseWhileLoading is a free function that blocks a search while the text area is still loading.
 */
#include "document/frmSearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/SessionState.h"
#include "app/modConfig.h"
#include "document/FindLogic.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"
#include "ui/DialogControls.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

frmSearch::frmSearch(MainWindowServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Looking for :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(QStringLiteral("Looking for :"));
    Label1->setBuddy(txtSearch);
    chkWholeWord = NewDialogCheckBox(QStringLiteral("Whole Word"), QStringLiteral("chkWholeWord"), this);
    chkCase = NewDialogCheckBox(QStringLiteral("Case Sensitive"), QStringLiteral("chkCase"), this);
    chkRegex = NewDialogCheckBox(QStringLiteral("Regular expression"), QStringLiteral("chkRegex"), this);
    // The regex choice is stored in the settings as "1"; any other stored value, or none, leaves
    // the box unchecked.
    chkRegex->setChecked(ReadSetting(services.session(), RegexSection, RegexKey) == QLatin1String("1"));
    lblPatternError = NewPatternErrorLabel(QStringLiteral("lblPatternError"), this);
    SessionState& session = services.session();
    // Only the FindRegex bit of the session options is replaced, so whole-word and case flags set
    // elsewhere stay as they are until the next Find.
    session.FindOptions = (session.FindOptions & ~FindRegex) | (chkRegex->isChecked() ? FindRegex : 0);
    cmdFind = NewDialogButton(QStringLiteral("Find"), QStringLiteral("Command1_0"), this);
    cmdFind->setDefault(true);  // Enter finds
    cmdTop = NewDialogButton(QStringLiteral("Top"), QStringLiteral("Command1_3"), this);
    cmdPowerSearch = NewDialogButton(QStringLiteral("Power Search"), QStringLiteral("cmdPowerSearch"), this);
    cmbCancel = NewDialogButton(QStringLiteral("Cancel"), QStringLiteral("cmbCancel"), this);
    lblFile = new QLabel(QStringLiteral("Filename"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setAccessibleName(QStringLiteral("File"));
    lblPos = new QLabel(QStringLiteral("Byte Position 1 of 999999"), this);
    lblPos->setObjectName(QStringLiteral("lblPos"));
    lblPos->setAccessibleName(QStringLiteral("Range"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtSearch, 0, 1, 1, 3);
    grid->addWidget(lblPatternError, 1, 1, 1, 3);
    grid->addWidget(chkWholeWord, 2, 1);
    grid->addWidget(chkCase, 2, 2);
    grid->addWidget(chkRegex, 2, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdFind, cmdTop, cmdPowerSearch, cmbCancel})
        buttons->addWidget(button);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->addWidget(lblFile, 4, 0, 1, 4);
    grid->addWidget(lblPos, 5, 0, 1, 4);

    // Every keystroke copies the box into the session's FindText.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearch::txtSearch_Change);
    connect(cmdFind, &QPushButton::clicked, this, &frmSearch::cmdFind_Click);
    connect(cmdTop, &QPushButton::clicked, this, &frmSearch::cmdTop_Click);
    connect(chkRegex, &QCheckBox::clicked, this, &frmSearch::chkRegex_Click);
    // The receivers get the box's current text, which txtSearch_Change keeps equal to FindText.
    connect(cmdPowerSearch, &QPushButton::clicked, this, [this] { emit powerSearchClicked(txtSearch->text()); });
    connect(cmbCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape does the same
    // Fills the box and labels from the session before the first show.
    RefreshSearchDialog();
}

void frmSearch::RefreshSearchDialog() {
    const SessionState& session = m_services.session();
    // The comparison skips setText when the box already holds the text, so the box is not reset
    // while the user types in it.
    if (txtSearch->text() != session.FindText)
        txtSearch->setText(session.FindText);
    lblPos->setText(SearchRangeText(session.FindStart, session.FindEnd));
    lblFile->setText(session.glbFilename);
}

void frmSearch::setSearchText(const QString& text) { txtSearch->setText(text); }

void frmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_services.session().SearchDialogOpen = true;
}

void frmSearch::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())  // not when the desktop hides it with the main window
        m_services.session().SearchDialogOpen = false;
}

// An error shown goes as soon as the pattern is mended; a new one waits for Find, so that
// half a pattern typed is not called wrong.
void frmSearch::txtSearch_Change(const QString& text) {
    m_services.session().FindText = text;
    // Only a message already on show is recomputed, against the current option boxes and counting
    // in UTF-8 units; an empty problem clears it.
    if (ShowsPatternError(lblPatternError))
        ShowPatternError(lblPatternError, FindTextProblem(text, Options(), SearchableText::Units::Utf8));
}

int frmSearch::Options() const {
    return FindOptionsFor(chkWholeWord->isChecked(), chkCase->isChecked(), chkRegex->isChecked());
}

void frmSearch::chkRegex_Click(bool checked) {
    SessionState& session = m_services.session();
    session.FindOptions = (session.FindOptions & ~FindRegex) | (checked ? FindRegex : 0);
    // The choice goes to the session and to the settings at once, so find next and find all share
    // it and it survives a restart.
    WriteSetting(session, RegexSection, RegexKey, BoolToIni(checked));
    // Unchecking removes any shown error, since the error belongs to a pattern.
    if (!checked)
        ShowPatternError(lblPatternError, QString());
}

// Returns false and does nothing while the text area is not loading; otherwise it beeps and puts
// the still-opening message in the "Status" panel.
bool RefuseWhileLoading(MainWindowServices& services) {
    if (!services.textArea().isLoading())
        return false;
    services.dialogs().beep();
    services.statusPanels().setPanelText(QStringLiteral("Status"), StillOpeningText);
    return true;
}

void frmSearch::cmdFind_Click() {
    SessionState& session = m_services.session();
    TextArea& text = m_services.textArea();
    if (RefuseWhileLoading(m_services))
        return;
    // The boxes' current state becomes the session options, replacing whatever find next or
    // chkRegex_Click left there.
    session.FindOptions = Options();
    const qint64 end = std::min(session.FindEnd, text.length());  // the text may have shrunk
    QString problem;
    // find returns the match position or a negative value, and fills problem when the pattern is
    // rejected; the FindStart step below reads the text area's selection as the match.
    const qint64 found = text.find(txtSearch->text(), session.FindStart, end, session.FindOptions, &problem);
    // Each Find shows or clears the error, and a new error first appears only here.
    ShowPatternError(lblPatternError, problem);
    // A beep marks a plain miss only; a rejected pattern is already reported under the box.
    if (found < 0 && problem.isEmpty())
        m_services.dialogs().beep();
    // After an empty match the next search starts one on, or it would find the same again.
    session.FindStart = found >= 0 && text.selLength() == 0 ? found + 1 : text.selStart() + text.selLength();
    // FindStart has moved by now: a match of length 3 at 10 gives 13, an empty match at 10 gives
    // 11, and a miss takes the end of the current selection. The labels then show the new range.
    RefreshSearchDialog();
}

void frmSearch::cmdTop_Click() {
    TextArea& text = m_services.textArea();
    // Collapsing the selection at 0 and taking its end as FindStart makes the next Find start at
    // the top.
    text.setSelection(0, 0);
    m_services.session().FindStart = text.selStart() + text.selLength();
    RefreshSearchDialog();
}

}  // namespace mirel
