/*
 * Runs the modeless Replace dialog over the text area, within the find range held in SessionState
 * (FindStart to FindEnd). Find Next searches from FindStart and moves FindStart past what it
 * selects. Replace swaps the selection when it is the text looked for, shifts FindEnd by the
 * change in length, then finds the next occurrence. Replace All copies the text and computes every
 * replacement in a BackgroundJob. ApplyReplaceAll then makes them as one edit, or starts over when
 * the text changed while the job ran; m_textChanged tracks that change. The regex choice is kept
 * in the settings, pattern problems show under the search box, and both combo histories are saved
 * once, when the dialog is rejected.
 */
#include "document/frmReplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "app/BackgroundJob.h"
#include "app/ByteEncoding.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/modConfig.h"
#include "document/FindLogic.h"
#include "document/ReplaceLogic.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"
#include "document/frmSearch.h"
#include "ui/LayoutGeometry.h"
#include "ui/DialogControls.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

const QString SearchHistoryFile = QStringLiteral("search.log");
const QString ReplaceHistoryFile = QStringLiteral("replace.log");
// Where the settings keep the dialog's "Regular expression" choice.
const QString RegexSection = QStringLiteral("Search");
const QString RegexKey = QStringLiteral("ReplaceRegex");
// The dialog is never narrower than this, in twips.
constexpr int MinimumWidthTwips = 3600;

// The combo is editable with NoInsert, so typed text never becomes an item during use; it joins
// the history only when SaveHistory merges it. The index -1 and the cleared edit text make the box
// open empty rather than on the first history entry.
QComboBox* NewHistoryCombo(const char* name, const QString& label, const QString& historyFile, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(label);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(ReadListFile(ProgramPaths::dataFile(historyFile)));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

// Every item plus the current text go through MergeHistory, and the result replaces the file.
void SaveHistory(const QComboBox* combo, const QString& historyFile) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    WriteListFile(ProgramPaths::dataFile(historyFile), MergeHistory(combo->currentText(), entries));
}

}  // namespace

frmReplace::frmReplace(MainWindowServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // The minimum is converted to pixels by integer division; with 15 twips a pixel, 3600 twips
    // gives 240 pixels.
    setMinimumWidth(MinimumWidthTwips / TwipsPerPixel);
    CreateControls();

    m_replaceAll = new BackgroundJob(this);
    connect(m_replaceAll, &BackgroundJob::finished, this, &frmReplace::ApplyReplaceAll);
    // The percentage is clamped to 0 to 100, and a total of 0 shows 0; for example, 250 of 1000
    // shows "Replacing 25%".
    connect(m_replaceAll, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        const qint64 percent = total > 0 ? std::clamp<qint64>(done * 100 / total, 0, 100) : 0;
        m_services.statusPanels().setPanelText(QStringLiteral("Status"),
                                               QStringLiteral("Replacing ") + QString::number(percent) +
                                                   QStringLiteral("%"));
    });
    // A failed job re-enables the button that StartReplaceAll disabled, clears the progress text
    // and shows the reason under the search box.
    connect(m_replaceAll, &BackgroundJob::failed, this, [this](const QString& reason) {
        cmdReplaceAll->setEnabled(true);
        m_services.statusPanels().setPanelText(QStringLiteral("Status"), QString());
        ShowPatternError(lblPatternError, reason);  // a pattern that ran too long
    });
    connect(m_replaceAll, &BackgroundJob::stopped, this, [this] { cmdReplaceAll->setEnabled(true); });
    // Any edit while Replace All runs sets this flag, and ApplyReplaceAll then discards the
    // occurrences found.
    connect(&m_services.textArea(), &TextArea::textChanged, this, [this] { m_textChanged = true; });

    move(parent ? parent->pos() : QPoint());
    ShowRange();
}

void frmReplace::CreateControls() {
    auto* searchLabel = new QLabel(QStringLiteral("Text to be Replaced"), this);
    cmbSearch = NewHistoryCombo("cmbSearch", searchLabel->text(), SearchHistoryFile, this);
    searchLabel->setBuddy(cmbSearch);
    auto* replaceLabel = new QLabel(QStringLiteral("Replace With the Text"), this);
    cmbReplaceText = NewHistoryCombo("cmbReplaceText", replaceLabel->text(), ReplaceHistoryFile, this);
    replaceLabel->setBuddy(cmbReplaceText);
    // The "..." buttons are read out by what they do.
    cmdASCII[0] = NewDialogButton(QStringLiteral("..."), QStringLiteral("cmdASCII_0"), this);
    cmdASCII[0]->setAccessibleName(QStringLiteral("Choose Character to Find"));
    cmdASCII[1] = NewDialogButton(QStringLiteral("..."), QStringLiteral("cmdASCII_1"), this);
    cmdASCII[1]->setAccessibleName(QStringLiteral("Choose Character to Replace"));
    auto* positionLabel = new QLabel(QStringLiteral("If located at following Position"), this);
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setAccessibleName(positionLabel->text());
    Combo3->addItems({QStringLiteral("any where in the line"), QStringLiteral("at the start of the line"),
                      QStringLiteral("at the end of the line")});
    positionLabel->setBuddy(Combo3);
    chkCase = NewDialogCheckBox(QStringLiteral("Match Case"), QStringLiteral("chkCase"), this);
    chkWholeWord = NewDialogCheckBox(QStringLiteral("Whole Word Only"), QStringLiteral("chkWholeWord"), this);
    chkRegex = NewDialogCheckBox(QStringLiteral("Regular expression"), QStringLiteral("chkRegex"), this);
    chkRegex->setToolTip(QStringLiteral("The text to find is a pattern; the replacement may use $1 to $99, $& and $$"));
    // Only the stored value "1" checks the box; a missing or other value leaves it unchecked.
    chkRegex->setChecked(ReadSetting(m_services.session(), RegexSection, RegexKey) == QLatin1String("1"));
    lblPatternError = NewPatternErrorLabel(QStringLiteral("lblPatternError"), this);
    cmdFindNext = NewDialogButton(QStringLiteral("Find Next"), QStringLiteral("cmdFindNext"), this);
    cmdFindNext->setDefault(true);
    cmdReplace = NewDialogButton(QStringLiteral("Replace"), QStringLiteral("cmdReplace"), this);
    cmdReplaceAll =
        NewDialogButton(QStringLiteral("Replace All"), QStringLiteral("cmdReplaceAll"), this);
    cmdCancel = NewDialogButton(QStringLiteral("Close"), QStringLiteral("cmdCancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Close this dialog and save search and replace text"));
    lblPos = new QLabel(this);
    lblPos->setObjectName(QStringLiteral("lblPos"));
    lblPos->setAccessibleName(QStringLiteral("Current Replace Status"));
    lblPos->setToolTip(QStringLiteral("Current Replace Status - click to move to top of file"));
    // A QLabel gives no click signal, so eventFilter turns a mouse release on it into
    // lblPos_Click.
    lblPos->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(searchLabel, 0, 0, 1, 2);
    grid->addWidget(cmbSearch, 1, 0);
    grid->addWidget(cmdASCII[0], 1, 1);
    grid->addWidget(lblPatternError, 2, 0, 1, 2);
    grid->addWidget(replaceLabel, 3, 0, 1, 2);
    grid->addWidget(cmbReplaceText, 4, 0);
    grid->addWidget(cmdASCII[1], 4, 1);
    grid->addWidget(positionLabel, 5, 0, 1, 2);
    grid->addWidget(Combo3, 6, 0, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(chkCase);
    options->addWidget(chkWholeWord);
    options->addWidget(chkRegex);
    grid->addLayout(options, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdFindNext, cmdReplace, cmdReplaceAll, cmdCancel})
        buttons->addWidget(button);
    grid->addLayout(buttons, 8, 0, 1, 2);
    grid->addWidget(lblPos, 9, 0, 1, 2);
    grid->setColumnStretch(0, 1);  // the combo boxes take the width the dialog is given

    connect(cmdFindNext, &QPushButton::clicked, this, &frmReplace::cmdFindNext_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmReplace::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmReplace::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReplace::reject);
    connect(chkRegex, &QCheckBox::clicked, this, &frmReplace::chkRegex_Click);
    // An error shown goes as soon as the pattern is mended.
    connect(cmbSearch, &QComboBox::editTextChanged, this, [this] {
        // The pattern is checked again only while an error is showing, so typing does not bring up
        // errors of its own.
        if (ShowsPatternError(lblPatternError))
            PatternRefused();
    });
    connect(cmdASCII[0], &QPushButton::clicked, this, [this] { cmdASCII_Click(0); });
    connect(cmdASCII[1], &QPushButton::clicked, this, [this] { cmdASCII_Click(1); });
}

void frmReplace::setSearchText(const QString& text) { cmbSearch->setEditText(text); }

void frmReplace::ShowRange() {
    const SessionState& session = m_services.session();
    lblPos->setText(ReplaceRangeText(session.FindStart, session.FindEnd));
    lblPos->setVisible(true);
}

// Unlike ShowRange, this also shows the caret position (selStart) within the range.
void frmReplace::ShowStatus() {
    const SessionState& session = m_services.session();
    lblPos->setText(ReplaceStatusText(m_services.textArea().selStart(), session.FindStart, session.FindEnd));
    lblPos->setVisible(true);
}

int frmReplace::Options() const {
    return FindOptionsFor(chkWholeWord->isChecked(), chkCase->isChecked(), chkRegex->isChecked());
}

// The choice is written to the settings at once. Unticking clears any error shown, since that
// error was about the pattern.
void frmReplace::chkRegex_Click(bool checked) {
    WriteSetting(m_services.session(), RegexSection, RegexKey, BoolToIni(checked));
    if (!checked)
        ShowPatternError(lblPatternError, QString());
}

// FindTextProblem returns an empty text when the search can run, so the label is cleared and false
// is returned in that case.
bool frmReplace::PatternRefused() {
    const QString problem = FindTextProblem(cmbSearch->currentText(), Options(), SearchableText::Units::Utf8);
    ShowPatternError(lblPatternError, problem);
    return !problem.isEmpty();
}

void frmReplace::cmdFindNext_Click() {
    SessionState& session = m_services.session();
    TextArea& text = m_services.textArea();
    if (RefuseWhileLoading(m_services))
        return;
    // The end is clipped to the current length, so a range stored before the text shrank does not
    // run past the text's end.
    const qint64 end = std::min(session.FindEnd, text.length());  // the text may have shrunk
    QString problem;
    const qint64 found = text.find(cmbSearch->currentText(), session.FindStart, end, Options(), &problem);
    ShowPatternError(lblPatternError, problem);
    // A beep means nothing was found; when a problem stopped the search, the error label says so
    // instead.
    if (found < 0 && problem.isEmpty())
        m_services.dialogs().beep();
    // After an empty match the next search starts one on, or it would find the same again.
    session.FindStart = found >= 0 && text.selLength() == 0 ? found + 1 : text.selStart() + text.selLength();
    ShowStatus();
}

void frmReplace::cmdReplace_Click() {
    TextArea& text = m_services.textArea();
    // A read-only document or one still loading must not be edited, so the click only beeps.
    if (m_services.session().ReadOnlyMode || text.isLoading()) {
        m_services.dialogs().beep();
        return;
    }
    if (chkRegex->isChecked() && PatternRefused())
        return;
    // With nothing selected there is nothing to replace: the selection is set to (0, 0) and only
    // the search below runs.
    if (text.selLength() == 0) {
        text.setSelection(0, 0);
    } else if (const std::optional<QString> with = SelectionReplacement()) {
        // The range keeps its end on the same text however long the replacement is.
        const qint64 before = text.length();
        text.replaceSelection(*with);
        // For example, replacing "cat" by "tiger" adds 2 units, so a FindEnd of 100 becomes 102.
        m_services.session().FindEnd += text.length() - before;
    }
    cmdFindNext_Click();
}

// What Replace puts in place of the selection, when the selection is what is looked for.
std::optional<QString> frmReplace::SelectionReplacement() const {
    TextArea& text = m_services.textArea();
    // Without a pattern, the selection must equal the search text, ignoring case unless Match Case
    // is ticked, and the replacement is used as it is.
    if (!chkRegex->isChecked()) {
        if (!SelectionMatches(text.selText(), cmbSearch->currentText(), chkCase->isChecked()))
            return std::nullopt;
        return cmbReplaceText->currentText();
    }
    // richCopy gives the view its storage when the text area needs a copy to present its text. The
    // finder is built with the view's own units, so positions agree with selStart and selLength.
    SearchableCopy richCopy;
    const SearchableText view = text.searchableText(richCopy);
    const TextFinder finder(cmbSearch->currentText(), Options(), view.units);
    return ReplacementForSelection(view, finder, text.selStart(), text.selLength(), cmbReplaceText->currentText());
}

// Replace All searches a copy of the text off the window's thread, in one pass, and puts
// every replacement in at once: one edit, one step of undo, however many there are.
void frmReplace::cmdReplaceAll_Click() {
    if (m_services.session().ReadOnlyMode || m_services.textArea().isLoading()) {
        m_services.dialogs().beep();
        return;
    }
    // Nothing starts while the pattern is refused, so the button stays enabled and the error stays
    // visible.
    if (PatternRefused())
        return;
    // The replacement is fixed at the click, so a restart after a text change uses the same text
    // even if the box was edited since. The search text and options are read again on each start.
    m_replaceWith = cmbReplaceText->currentText();
    StartReplaceAll();
}

void frmReplace::StartReplaceAll() {
    const SessionState& session = m_services.session();
    TextArea& text = m_services.textArea();
    // Everything the job needs is copied by value into the lambda, because the job runs off the
    // window's thread while the text area can still change.
    const SearchableCopy copy = text.searchableCopy();
    const QString searchText = cmbSearch->currentText();
    const QString replaceWith = m_replaceWith;
    const int options = Options();
    const qint64 start = session.FindStart;
    const qint64 end = std::min(session.FindEnd, text.length());
    // The flag is reset before the copy is searched, so only edits made after this point cause a
    // restart.
    m_textChanged = false;
    // The button stays disabled until the result is applied, fails or is stopped, so only one
    // Replace All runs at a time.
    cmdReplaceAll->setEnabled(false);
    m_replaceAll->start([copy, searchText, replaceWith, options, start, end](JobContext& job) {
        const TextFinder finder(searchText, options, copy.units);
        Replacements found = ReplacementsFor(copy.view(), finder, replaceWith, start, end, &job);
        // A problem met by the finder, such as a match that ran too long, is thrown instead of
        // returning the replacements found so far.
        if (!finder.problem().isEmpty())
            throw std::runtime_error(finder.problem().toStdString());
        return QVariant::fromValue(std::move(found));
    });
}

void frmReplace::finishReplaceAll() { m_replaceAll->finishNow(); }

// stop is called only when a job is running, so calling this when idle does nothing.
void frmReplace::stopReplaceAll() {
    if (m_replaceAll->isRunning())
        m_replaceAll->stop();
}

void frmReplace::ApplyReplaceAll(const QVariant& found) {
    // The job is restarted on a fresh copy and the button stays disabled, so replacements are
    // never applied at positions that have moved.
    if (m_textChanged) {  // the occurrences found are no longer where they were
        StartReplaceAll();
        return;
    }
    cmdReplaceAll->setEnabled(true);
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), QString());
    const auto replacements = found.value<Replacements>();
    const std::vector<TextRange>& ranges = replacements.ranges;
    SessionState& session = m_services.session();
    TextArea& text = m_services.textArea();
    if (ranges.empty()) {
        m_services.dialogs().messageBox(QStringLiteral("Nothing to Replace"), MsgButtons::Ok, MsgIcon::None,
                                        DefaultTitle);
        return;
    }
    const qint64 before = text.length();
    const qint64 caret = text.replaceRanges(ranges, replacements.texts);
    // The edit just made would set the flag through textChanged, so it is reset here for the next
    // run.
    m_textChanged = false;
    // A negative caret means nothing was replaced, so the find range is left as it was.
    if (caret < 0)
        return;
    // FindEnd moves by the net change in length, so the range still ends on the same text, and the
    // next search starts at the caret that replaceRanges returned.
    session.FindEnd += text.length() - before;
    session.FindStart = caret;
    m_services.dialogs().beep();  // the search after the last occurrence finds nothing
    ShowStatus();
}

void frmReplace::lblPos_Click() {
    if (m_services.dialogs().messageBox(QStringLiteral("Move Cursor to top of file?"), MsgButtons::YesNo,
                                        MsgIcon::Question, QStringLiteral("Mirel")) != MsgResult::Yes)
        return;
    // Only the start of the range goes back to the top; FindEnd is kept.
    m_services.textArea().setSelection(0, 0);
    m_services.session().FindStart = 0;
    ShowRange();
}

void frmReplace::cmdASCII_Click(int index) {
    const QString title = index == 0 ? QStringLiteral("Choose Character to Find")
                                     : QStringLiteral("Choose Character to Replace");
    const QString code = m_services.dialogs().pickCharacter(title);
    bool number = false;
    const int value = code.toInt(&number);
    // Only a whole number from 0 to 255 is accepted; an empty answer from a cancel, or anything
    // else, changes nothing. For example, "65" appends "A".
    if (code.isEmpty() || !number || value < 0 || value > 255)
        return;
    QComboBox* combo = index == 0 ? cmbSearch : cmbReplaceText;
    combo->setEditText(combo->currentText() + Windows1252Char(static_cast<std::uint8_t>(value)));
}

void frmReplace::SaveHistories() {
    // The guard makes a second reject leave the history files alone.
    if (m_historiesSaved)
        return;
    m_historiesSaved = true;
    SaveHistory(cmbSearch, SearchHistoryFile);
    SaveHistory(cmbReplaceText, ReplaceHistoryFile);
}

// Close, Escape and the window's close box all end here: the histories are kept and the
// find range is free again whichever way the dialog goes.
void frmReplace::reject() {
    // SearchDialogOpen is cleared before the base reject, so the find range is free however the
    // dialog closes.
    m_services.session().SearchDialogOpen = false;
    SaveHistories();
    QDialog::reject();
    deleteLater();
}

void frmReplace::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The caret may have moved while another window was active, so the status is refreshed each
    // time the dialog becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowStatus();
}

bool frmReplace::eventFilter(QObject* watched, QEvent* event) {
    // The release is consumed, so the label does nothing else with the click.
    if (watched == lblPos && event->type() == QEvent::MouseButtonRelease) {
        lblPos_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mirel
