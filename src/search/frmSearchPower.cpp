/*
 * Runs a multi-file text search over the path list copied from the main window and shows what it
 * finds while the search is still going. The constructor builds the controls, and Form_Load fills
 * the path list and file patterns. cmdSearch_Click packs the options into a SearchRequest and
 * hands SearchPathList to a BackgroundJob. Each batch reaches ShowBatch through the job's batch
 * signal and is added to one of two models, both reading the shared m_store. SearchEnded restores
 * the controls once the job finishes or fails. Stop and closing work only through the SearchHalted
 * flag, which the run polls. Double-clicking a result opens its file and selects the text.
 */
#include "search/frmSearchPower.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/BackgroundJob.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "browse/PathLists.h"
#include "browse/modMyFileUtils.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"
#include "search/RegexPattern.h"
#include "search/modFiles.h"
#include "ui/BusyCursor.h"
#include "ui/Commands.h"
#include "ui/DialogControls.h"
#include "ui/ListAdapters.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

// Lets a SearchSummary travel inside the QVariant that the job's finished signal carries, so the
// constructor's lambda can unpack it with value<SearchSummary>().
Q_DECLARE_METATYPE(mirel::SearchSummary)

namespace mirel {

namespace {

// Separator line of 76 dashes written around the status captions in a saved results file.
const QString Rule = QString(76, QLatin1Char('-'));
// Cap on how many UTF-16 units of one line SelectTextInLine gathers before searching them; a match
// that starts beyond the cap is not selected.
constexpr int LongestLineToSelectIn = 100000;
// Where the settings keep the window's "Regular expression" choice.
const QString PowerRegexSection = QStringLiteral("Search");
// The checkbox starts ticked only when this setting reads exactly "1"; chkRegex_Click writes it on
// every click.
const QString PowerRegexKey = QStringLiteral("PowerSearchRegex");

// Registers the radio button with the group under `id`, so checkedId() and button(id) find it by
// that number. The accessible name drops the '&' mnemonic markers, and the layout takes over
// parenting the button.
QRadioButton* AddOption(QButtonGroup* group, QLayout* layout, const QString& caption, int id, const char* name) {
    auto* option = new QRadioButton(caption);
    option->setObjectName(QString::fromLatin1(name));
    option->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    group->addButton(option, id);
    layout->addWidget(option);
    return option;
}

// A checkbox whose object name and accessible name are set from the given strings, starting in the
// given state.
QCheckBox* NewCheck(const QString& caption, const char* name, bool checked) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption);
    box->setChecked(checked);
    return box;
}

// The accessible name is trimmed because some captions carry padding, such as "Stop ".
QPushButton* NewButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption.trimmed());
    return button;
}

}  // namespace

// The job and both models are created before CreateControls, because CreateResults hands the
// models to the views. The job's signals are connected before any run can start.
frmSearchPower::frmSearchPower(MainWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services) {
    setObjectName(QStringLiteral("frmSearchPower"));
    setWindowTitle(QStringLiteral("Power Search"));
    setAccessibleName(QStringLiteral("Power Search"));
    m_search = new BackgroundJob(this);
    // Both models read the member m_store rather than copies. This is why the destructor detaches
    // the views and deletes the models early.
    m_report = new SearchResultsModel(m_store, this);
    m_names = new MatchingFilesModel(m_store, this);
    CreateControls();
    CreatePathListMenu();
    connect(m_search, &BackgroundJob::batch, this, &frmSearchPower::ShowBatch);
    connect(m_search, &BackgroundJob::finished, this,
            [this](const QVariant& result) { SearchEnded(result.value<SearchSummary>()); });
    // A failed run is logged and then finished like a halted one, so the buttons, cursor and
    // progress bars are restored as after a normal end.
    connect(m_search, &BackgroundJob::failed, this, [this](const QString& reason) {
        WriteLog(QStringLiteral("Error during power search ") + reason);
        SearchSummary summary;
        summary.halted = true;
        SearchEnded(summary);
    });
    // Sets up the headers, column widths and view visibility for File Details, the display option
    // that CreateOptions checks by default.
    optDisplay_Click(0);
    resize(900, 640);
}

frmSearchPower::~frmSearchPower() {
    // The run must not outlive its window; the job waits for it once told to stop.
    if (m_search->isRunning())
        SearchHalted = true;
    // The models read the store, which goes before the child widgets do: the views must
    // not ask them for a row on their way out.
    lvResults->setModel(nullptr);
    lstMatches->setModel(nullptr);
    // Deleting the models here removes them from this widget's children, so QWidget's own cleanup
    // does not reach them after m_store is gone.
    delete m_report;
    delete m_names;
}

// Closing during a run raises the halt flag and blocks until the job is idle, so the window does
// not hide while the worker is still running.
void frmSearchPower::closeEvent(QCloseEvent* event) {
    if (m_search->isRunning()) {
        SearchHalted = true;
        m_search->waitForIdle();
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Building the window.

void frmSearchPower::CreateControls() {
    // The top half of a vertical splitter holds the path list beside the options, and the bottom
    // half holds the results. The status bar sits under the splitter.
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitSearch"));
    // Neither pane can be dragged to nothing, so the path list and the results always keep some
    // height.
    splitter->setChildrenCollapsible(false);

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* pathColumn = new QVBoxLayout;
    auto* pathLabel = new QLabel(QStringLiteral("List of Document Directories"));
    // A header-less, undecorated tree used as a flat list. TreeWidgetListView addresses its
    // entries from 1 to count().
    lstPath = new QTreeWidget;
    lstPath->setObjectName(QStringLiteral("lstPath"));
    lstPath->setAccessibleName(pathLabel->text());
    lstPath->setHeaderHidden(true);
    lstPath->setRootIsDecorated(false);
    // Right-clicks go to the lambda near the end of this method, which pops up mnuPathList.
    lstPath->setContextMenuPolicy(Qt::CustomContextMenu);
    pathLabel->setBuddy(lstPath);
    pathColumn->addWidget(pathLabel);
    pathColumn->addWidget(lstPath);
    topLayout->addLayout(pathColumn, 1);
    topLayout->addWidget(CreateOptions(), 1);
    splitter->addWidget(top);
    splitter->addWidget(CreateResults());
    // Extra height goes to the results pane rather than to the path list and options.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows progress and scope, panel 1 shows the result count, and panel 2 shows the
    // clock.
    const char* names[] = {"Panel1", "Panel2", "Panel3"};
    const char* captions[] = {"Search progress", "Search results", "Clock"};
    const int stretches[] = {3, 3, 0};
    for (int at = 0; at < 3; ++at) {
        panels[at] = new QLabel(StatusBar1);
        panels[at]->setObjectName(QString::fromLatin1(names[at]));
        panels[at]->setAccessibleName(QString::fromLatin1(captions[at]));
        panels[at]->setTextFormat(Qt::PlainText);  // paths and search texts are never markup
        panels[at]->setFrameShape(QFrame::StyledPanel);
        // The two text panels use an Ignored horizontal policy, so a long path in their text
        // cannot widen the window. The clock keeps its preferred width.
        panels[at]->setSizePolicy(at < 2 ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
        StatusBar1->addPermanentWidget(panels[at], stretches[at]);
    }
    layout->addWidget(StatusBar1);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &frmSearchPower::ShowClock);
    // The clock ticks once a second; ShowClock is called once now so the panel is not blank for
    // the first second.
    m_clock->start(1000);
    ShowClock();

    // A click that toggles an entry's check box produces both signals. lstPath_CheckChanged raises
    // m_checkJustChanged, and lstPath_Click reads and clears it.
    connect(lstPath, &QTreeWidget::itemClicked, this, &frmSearchPower::lstPath_Click);
    connect(lstPath, &QTreeWidget::itemChanged, this, &frmSearchPower::lstPath_CheckChanged);
    connect(lstPath, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Right-clicking an entry makes it current first, so "Include Subdirectory" acts on the
        // entry under the pointer.
        if (QTreeWidgetItem* item = lstPath->itemAt(at))
            lstPath->setCurrentItem(item);
        mnuPathList->popup(lstPath->viewport()->mapToGlobal(at));
    });
}

QWidget* frmSearchPower::CreateOptions() {
    auto* options = new QWidget;
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* what = new QGroupBox(QStringLiteral("What to Look for"));
    what->setObjectName(QStringLiteral("frameWhat"));
    auto* whatLayout = new QGridLayout(what);
    txtSearch = new QLineEdit;
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(what->title());
    cmbSearchType = new QComboBox;
    cmbSearchType->setObjectName(QStringLiteral("cmbSearchType"));
    cmbSearchType->setAccessibleName(what->title());
    cmbSearchType->addItems({QStringLiteral("Match Exact Phrase"), QStringLiteral("Match any words"),
                             QStringLiteral("All words in same line")});
    chkWholeWord = NewCheck(QStringLiteral("Whole Word"), "chkWholeWord", false);
    chkCase = NewCheck(QStringLiteral("Case Sensitive"), "chkCase", false);
    // The regex choice persists between sessions through the session settings.
    chkRegex = NewCheck(QStringLiteral("Regular expression"), "chkRegex",
                        ReadSetting(m_services.session(), PowerRegexSection, PowerRegexKey) == QLatin1String("1"));
    lblPatternError = NewPatternErrorLabel(QStringLiteral("lblPatternError"), nullptr);
    whatLayout->addWidget(txtSearch, 0, 0, 1, 2);
    whatLayout->addWidget(lblPatternError, 1, 0, 1, 2);
    whatLayout->addWidget(cmbSearchType, 2, 0, 1, 2);
    whatLayout->addWidget(chkWholeWord, 3, 0);
    whatLayout->addWidget(chkCase, 3, 1);
    whatLayout->addWidget(chkRegex, 4, 0, 1, 2);
    layout->addWidget(what);

    auto* where = new QGroupBox(QStringLiteral("Where to Look"));
    where->setObjectName(QStringLiteral("frameWhere"));
    auto* whereLayout = new QHBoxLayout(where);
    optLookIn = new QButtonGroup(this);
    optLookIn->setObjectName(QStringLiteral("optLookIn"));
    // Ids 1 to 3 are the values that EntriesToSearch, cmdSearch_Click and SearchEnded test: 1
    // means the selected path, 2 the checked paths, and anything else all paths.
    AddOption(optLookIn, whereLayout, QStringLiteral("Selected Path"), 1, "optLookIn1");
    AddOption(optLookIn, whereLayout, QStringLiteral("Checked Paths"), 2, "optLookIn2");
    AddOption(optLookIn, whereLayout, QStringLiteral("All Paths"), 3, "optLookIn3")->setChecked(true);
    layout->addWidget(where);

    auto* named = new QHBoxLayout;
    auto* namedLabel = new QLabel(QStringLiteral("&Named:"));
    cmbFilePattern = new QComboBox;
    cmbFilePattern->setObjectName(QStringLiteral("cmbFilePattern"));
    cmbFilePattern->setAccessibleName(QStringLiteral("Named:"));
    cmbFilePattern->setEditable(true);
    // Typing a pattern and pressing Enter does not add it to the drop-down list; the text stays
    // only as the current edit text.
    cmbFilePattern->setInsertPolicy(QComboBox::NoInsert);
    cmbFilePattern->setToolTip(QStringLiteral("File Pattern, sepate with ;"));
    namedLabel->setBuddy(cmbFilePattern);
    named->addWidget(namedLabel);
    named->addWidget(cmbFilePattern, 1);
    layout->addLayout(named);

    // The two rows fill chkAnyLine/frameLine and chkAnyCol/frameCol through the reference
    // parameters.
    layout->addWidget(CreatePositionFrame(QStringLiteral("Any Line"), QStringLiteral("at line #"), "chkAnyLine",
                                          "frameLine", "cmbLine", "Text1", chkAnyLine, frameLine));
    layout->addWidget(CreatePositionFrame(QStringLiteral("Any Column"), QStringLiteral("at column#"), "chkAnyCol",
                                          "frameCol", "cmbColumn", "Text2", chkAnyCol, frameCol));

    auto* display = new QGroupBox(QStringLiteral("Display Results"));
    display->setObjectName(QStringLiteral("frameDisplay"));
    auto* displayLayout = new QHBoxLayout(display);
    optDisplay = new QButtonGroup(this);
    optDisplay->setObjectName(QStringLiteral("optDisplay"));
    // The ids must match the ResultForm enumerators, because resultForm() casts checkedId()
    // straight to ResultForm and SetResultsCaption indexes its captions by that value.
    AddOption(optDisplay, displayLayout, QStringLiteral("File Details"), 0, "optDisplay0")->setChecked(true);
    AddOption(optDisplay, displayLayout, QStringLiteral("Filename Only"), 1, "optDisplay1");
    AddOption(optDisplay, displayLayout, QStringLiteral("Matching Lines"), 2, "optDisplay2");
    layout->addWidget(display);

    chkClearResults = NewCheck(QStringLiteral("Clear Results when new search started"), "chkClearResults", true);
    layout->addWidget(chkClearResults);

    auto* buttons = new QHBoxLayout;
    cmdSearch = NewButton(QStringLiteral("Search"), "cmdSearch");
    cmdSearch->setDefault(true);
    // Stop is visible only while a run is going: cmdSearch_Click shows it and SearchEnded hides it
    // again.
    cmbCancel = NewButton(QStringLiteral("Stop "), "cmbCancel");
    cmbCancel->hide();
    cmdSave = NewButton(QStringLiteral("Save Results"), "cmdSave");
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmbCancel);
    buttons->addWidget(cmdSave);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchPower::cmdSearch_Click);
    // Enter in the search box clicks Search. While a run is going the button is disabled, and
    // cmdSearch_Click also returns early then.
    connect(txtSearch, &QLineEdit::returnPressed, cmdSearch, &QPushButton::click);
    connect(cmbCancel, &QPushButton::clicked, this, &frmSearchPower::cmbCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSearchPower::cmdSave_Click);
    // Escape stops a run only while Stop is visible; at other times it does nothing.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (cmbCancel->isVisible())
            cmbCancel->click();
    });
    connect(chkWholeWord, &QCheckBox::clicked, this, &frmSearchPower::chkWholeWord_Click);
    connect(chkRegex, &QCheckBox::clicked, this, &frmSearchPower::chkRegex_Click);
    // An error shown goes as soon as the pattern is mended.
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (ShowsPatternError(lblPatternError))
            ShowPatternError(lblPatternError, SearchText(text, chkCase->isChecked(), false, true).problem());
    });
    connect(optLookIn, &QButtonGroup::idClicked, this, &frmSearchPower::optLookIn_Click);
    connect(optDisplay, &QButtonGroup::idClicked, this, &frmSearchPower::optDisplay_Click);
    return options;
}

// Builds a row with a check box followed by a frame that holds a label, a mode combo with
// "Exactly", "Before" and "After", and a number box starting at "1". The new check box and frame
// are returned through the reference parameters.
QWidget* frmSearchPower::CreatePositionFrame(const QString& checkCaption, const QString& frameCaption,
                                             const char* checkName, const char* frameName, const char* comboName,
                                             const char* textName, QCheckBox*& check, QFrame*& frame) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    check = NewCheck(checkCaption, checkName, true);
    frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(frameName));
    frame->setAccessibleName(frameCaption);
    frame->setFrameShape(QFrame::NoFrame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(frameCaption);
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setAccessibleName(frameCaption);
    combo->addItems({QStringLiteral("Exactly"), QStringLiteral("Before"), QStringLiteral("After")});
    auto* number = new QLineEdit(QStringLiteral("1"));
    number->setObjectName(QString::fromLatin1(textName));
    number->setAccessibleName(frameCaption);
    label->setBuddy(combo);
    frameLayout->addWidget(label);
    frameLayout->addWidget(combo);
    frameLayout->addWidget(number);
    layout->addWidget(check);
    layout->addWidget(frame, 1);
    // The connection takes a copy of the pointer because `frame` is a reference to the caller's
    // member.
    QFrame* shown = frame;
    // The frame is visible exactly while the check box is ticked, starting visible because
    // NewCheck ticks it.
    connect(check, &QCheckBox::toggled, shown, &QWidget::setVisible);
    return row;
}

// Two views show the same store: lvResults for File Details and Matching Lines, lstMatches for
// Filename Only. optDisplay_Click shows one and hides the other.
QWidget* frmSearchPower::CreateResults() {
    auto* results = new QWidget;
    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(QStringLiteral("Multiple File Search Results"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    layout->addWidget(Label2);

    lvResults = new QTreeView;
    lvResults->setObjectName(QStringLiteral("lvResults"));
    lvResults->setAccessibleName(QStringLiteral("Search Results"));
    lvResults->setRootIsDecorated(false);
    lvResults->setUniformRowHeights(true);  // a million rows scroll without measuring each
    lvResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvResults->setModel(m_report);
    lvResults->header()->setStretchLastSection(true);
    lstMatches = new QListView;
    lstMatches->setObjectName(QStringLiteral("lstMatches"));
    lstMatches->setAccessibleName(QStringLiteral("Matching Files"));
    lstMatches->setUniformItemSizes(true);
    lstMatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMatches->setModel(m_names);
    layout->addWidget(lvResults, 1);
    layout->addWidget(lstMatches, 1);

    auto* bars = new QHBoxLayout;
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Directories searched"));
    ProgressBar2 = new QProgressBar;
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setAccessibleName(QStringLiteral("Files searched"));
    // Both bars run from 0 to 100, matching the percentages in a SearchBatch, and stay hidden
    // until a run shows them.
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->hide();
        bars->addWidget(bar);
    }
    layout->addLayout(bars);

    connect(lvResults, &QAbstractItemView::doubleClicked, this, &frmSearchPower::lvResults_DblClick);
    connect(lstMatches, &QAbstractItemView::doubleClicked, this, &frmSearchPower::lstMatches_DblClick);
    return results;
}

// Two commands tick or untick every entry, and a third toggles the trailing '*' of the current
// entry.
void frmSearchPower::CreatePathListMenu() {
    mnuPathList = NewPopupMenu(this, "mnuPathList");
    mnuPathList->setTitle(QStringLiteral("PathList"));
    AddPopupCommand(mnuPathList, this, "mnuPathListAllOn", QStringLiteral("Tick all Paths"),
                    &frmSearchPower::mnuPathListAllOn_Click);
    AddPopupCommand(mnuPathList, this, "mnuPathListAllOff", QStringLiteral("Untick all Paths"),
                    &frmSearchPower::mnuPathListAllOff_Click);
    mnuPathList->addSeparator();
    AddPopupCommand(mnuPathList, this, "mnuPathListSubDir", QStringLiteral("Include Subdirectory"),
                    &frmSearchPower::mnuPathListSubDir_Click);
}

// ---------------------------------------------------------------------------------------
// Opening.

void frmSearchPower::Form_Load() {
    // Copying entries with their check states raises itemChanged. The flag stops
    // lstPath_CheckChanged from reacting while the list fills.
    m_fillingPaths = true;
    TreeWidgetListView paths(lstPath);
    // The main window's list is found by object name. The saved path lists are loaded only when
    // that list is missing or empty.
    const auto* mainPaths = m_services.mainWindow().findChild<QTreeWidget*>(QStringLiteral("lstPath"));
    if (mainPaths)
        CopyListView(TreeWidgetListView(const_cast<QTreeWidget*>(mainPaths), false), paths);
    if (paths.count() == 0)
        LoadAllPathLists(paths);
    m_fillingPaths = false;
    // With no paths at all, the user is told how to create some, and the file patterns are not
    // copied.
    if (paths.count() == 0) {
        m_services.dialogs().inform(QStringLiteral(
            "Create a list of paths to search from the main Mirel window via the Edit Path List from the Options menu"));
        return;
    }
    // The main window's pattern list and its current text are copied, so this window starts with
    // the same file filter.
    if (const auto* mainPattern = m_services.mainWindow().findChild<QComboBox*>(QStringLiteral("cmbFilePattern"))) {
        ComboBoxList source(const_cast<QComboBox*>(mainPattern));
        ComboBoxList target(cmbFilePattern);
        CopyComboList(source, target);
        cmbFilePattern->setEditText(mainPattern->currentText());
    }
    ProgressBar1->hide();
    ProgressBar2->hide();
}

void frmSearchPower::SetSearchText(const QString& text) { txtSearch->setText(text); }

bool frmSearchPower::searching() const { return m_search->isRunning(); }

// ---------------------------------------------------------------------------------------
// The path list and the options.

int frmSearchPower::lookIn() const { return optLookIn->checkedId(); }

// Relies on the optDisplay ids matching the ResultForm values.
ResultForm frmSearchPower::resultForm() const { return static_cast<ResultForm>(optDisplay->checkedId()); }

// Text of the current entry, or an empty string when no entry is current.
QString frmSearchPower::SelectedPathEntry() const {
    const QTreeWidgetItem* item = lstPath->currentItem();
    return item ? item->text(0) : QString();
}

// Updates the caption above the results to describe the chosen scope. For example, with 5 entries
// of which 2 are ticked, index 2 gives "Search the 2 paths which are Checked ".
void frmSearchPower::optLookIn_Click(int index) {
    // Checking the button here lets calls from code, such as lstPath_CheckChanged, move the radio
    // choice as well.
    optLookIn->button(index)->setChecked(true);
    TreeWidgetListView paths(lstPath);
    if (index == 1) {
        Label2->setText(QStringLiteral("Search ") + SelectedPathEntry());
    } else if (index == 2) {
        int checked = 0;
        // Entries are numbered from 1, so the loop runs up to count() inclusive.
        for (int item = 1; item <= paths.count(); ++item)
            checked += paths.checked(item) ? 1 : 0;
        Label2->setText(QStringLiteral("Search the ") + QString::number(checked) +
                        QStringLiteral(" paths which are Checked "));
    } else {
        Label2->setText(QStringLiteral("Search ALL ") + QString::number(paths.count()) + QStringLiteral(" paths"));
    }
}

// A plain click on an entry switches the scope to Selected Path. If the click only toggled a check
// box, itemChanged has already set m_checkJustChanged, so the choice is left as
// lstPath_CheckChanged set it. The flag is then cleared either way.
void frmSearchPower::lstPath_Click() {
    if (!m_checkJustChanged)
        optLookIn->button(1)->setChecked(true);
    m_checkJustChanged = false;
    optLookIn_Click(lookIn());
}

// Any user change to a check box switches the scope to Checked Paths and updates its count.
void frmSearchPower::lstPath_CheckChanged(QTreeWidgetItem*, int) {
    if (m_fillingPaths)
        return;
    m_checkJustChanged = true;
    optLookIn_Click(2);
}

// m_fillingPaths stays false here, so each change raises lstPath_CheckChanged. Ticking or
// unticking all therefore also selects Checked Paths.
void frmSearchPower::SetAllChecks(bool checked) {
    TreeWidgetListView paths(lstPath);
    for (int item = 1; item <= paths.count(); ++item)
        paths.setChecked(item, checked);
}

void frmSearchPower::mnuPathListAllOn_Click() { SetAllChecks(true); }

void frmSearchPower::mnuPathListAllOff_Click() { SetAllChecks(false); }

// Toggles the trailing '*' of the current entry: an entry ending in PathSeparator gains a '*', and
// one ending in '*' loses it. Any other entry is left unchanged.
void frmSearchPower::mnuPathListSubDir_Click() {
    QTreeWidgetItem* item = lstPath->currentItem();
    if (!item)
        return;
    const QString entry = item->text(0);
    m_fillingPaths = true;  // a new text is not a check-box change
    if (entry.endsWith(PathSeparator))
        item->setText(0, entry + QLatin1Char('*'));
    else if (entry.endsWith(QLatin1Char('*')))
        item->setText(0, entry.chopped(1));
    m_fillingPaths = false;
}

// Stores the choice at once. Unticking clears any shown error, because plain text is never checked
// as a pattern.
void frmSearchPower::chkRegex_Click(bool checked) {
    WriteSetting(m_services.session(), PowerRegexSection, PowerRegexKey, BoolToIni(checked));
    if (!checked)
        ShowPatternError(lblPatternError, QString());
}

void frmSearchPower::chkWholeWord_Click() { m_services.dialogs().inform(QStringLiteral("This is a little buggy")); }

// Filename Only (index 1) shows the list view, and the other forms show the tree view with their
// own headers. For example, a viewport 800 pixels wide gives a first column of 640 and a second of
// 140. A viewport of 400 gives the floor of 320.
void frmSearchPower::optDisplay_Click(int index) {
    optDisplay->button(index)->setChecked(true);
    lvResults->setVisible(index != 1);
    lstMatches->setVisible(index == 1);
    // Columns wide enough that their headers and a usual path read whole; the user may
    // still drag them.
    const auto widths = [this](std::initializer_list<int> pixels) {
        int column = 0;
        for (const int width : pixels)
            lvResults->setColumnWidth(column++, width);
    };
    if (index == 0) {
        m_report->setHeaders({QStringLiteral("Path and Filename"), QStringLiteral("Number of Matches"), QString(), QString()});
        widths({std::max(lvResults->viewport()->width() - 160, 320), 140});
    } else if (index == 2) {
        m_report->setHeaders({QStringLiteral("Filename"), QStringLiteral("Path"), QStringLiteral("Line Number"),
                              QStringLiteral("Matching Text")});
        widths({180, 260, 100});
    }
}

// True for File Details and Matching Lines, the forms whose rows cmdSave_Click writes from
// m_store.rows().
bool frmSearchPower::reportShown() const { return resultForm() != ResultForm::FilenameOnly; }

// ---------------------------------------------------------------------------------------
// The run.

std::vector<SearchDirectoryEntry> frmSearchPower::EntriesToSearch(int where) const {
    // Scope 1 gives a single entry parsed from the current entry's text, which may be empty when
    // nothing is selected. Other scopes give one entry per list item, in list order.
    std::vector<SearchDirectoryEntry> entries;
    if (where == 1) {
        entries.push_back(ParsePathListEntry(SelectedPathEntry()));
        return entries;
    }
    TreeWidgetListView paths(lstPath);
    for (int item = 1; item <= paths.count(); ++item) {
        // An unchecked entry still counts in the list's progress: it goes in empty.
        if (where == 2 && !paths.checked(item))
            entries.push_back({});
        else
            entries.push_back(ParsePathListEntry(paths.text(item)));
    }
    return entries;
}

void frmSearchPower::cmdSearch_Click() {
    // A second search is never started over a running one.
    if (m_search->isRunning())
        return;
    SearchRequest request;
    request.caseSensitive = chkCase->isChecked();
    request.regex = chkRegex->isChecked();
    // A pattern that does not compile is said beside the box, and nothing runs.
    ShowPatternError(lblPatternError,
                     request.regex ? SearchText(txtSearch->text(), request.caseSensitive, false, true).problem()
                                   : QString());
    // A regular expression that fails to compile stops the search here, before any control or
    // result changes.
    if (ShowsPatternError(lblPatternError))
        return;
    // The flag is cleared before the run starts; otherwise a Stop from the previous run would halt
    // this one at once.
    SearchHalted = false;
    cmdSave->hide();
    cmbCancel->show();
    // Unticking "Clear Results" lets the new rows follow the old ones; the counts in SearchEnded
    // then include both.
    if (chkClearResults->isChecked()) {
        m_names->clear();
        m_report->clear();
    }
    // Scope and form are fixed for the run, so changing the options during a search does not
    // change how ShowBatch files batches or what SearchEnded reports.
    m_runWhere = lookIn();
    m_runForm = resultForm();
    cmdSearch->setEnabled(false);
    request.patternList = cmbFilePattern->currentText();
    // Whole Word trims the text, adds one space and writes it back into the box. For example, "
    // cat" becomes "cat ", and that is the text searched.
    if (chkWholeWord->isChecked())
        txtSearch->setText(txtSearch->text().trimmed() + QLatin1Char(' '));
    m_runText = txtSearch->text();
    request.text = m_runText;
    request.form = m_runForm;
    m_runPath = SelectedPathEntry();
    // The entries are read from the path list now, on the window's side, so the run itself does
    // not touch widgets.
    request.entries = EntriesToSearch(m_runWhere);

    // Only the Selected Path scope shows the per-file bar from the start. The list bar is shown
    // for every scope below.
    if (m_runWhere == 1) {
        panels[0]->setText(QStringLiteral("Searching all files in ") + m_runPath + QStringLiteral("   Please wait ...."));
        ProgressBar2->show();
    } else if (m_runWhere == 2) {
        panels[0]->setText(QStringLiteral("Searching selected directories in list. Please wait ...."));
    } else {
        panels[0]->setText(QStringLiteral("Searching all ") + QString::number(lstPath->topLevelItemCount()) +
                           QStringLiteral(" directories in list. Please wait ...."));
    }
    panels[1]->clear();
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    ProgressBar1->show();
    setCursor(Qt::BusyCursor);

    // The run answers the window's Stop through SearchHalted; the window sets the same flag
    // before it goes away.
    m_search->start([request](JobContext& job) {
        // The lambda captures the request by value, so the run works on its own copy. Each batch
        // is moved into a shared_ptr inside a QVariant and reaches ShowBatch through the job's
        // batch signal.
        const SearchSummary summary = SearchPathList(request, [&job](SearchBatch&& batch) {
            job.batch(QVariant::fromValue(std::make_shared<SearchBatch>(std::move(batch))));
        });
        return QVariant::fromValue(summary);
    });
}

// A variant that does not hold a batch pointer is ignored. Otherwise the bars take the batch's
// percentages, and its rows go to the model that matches the run's form.
void frmSearchPower::ShowBatch(const QVariant& items) {
    const auto batch = items.value<std::shared_ptr<SearchBatch>>();
    if (!batch)
        return;
    ProgressBar1->setValue(batch->listPercent);
    ProgressBar2->setValue(batch->filePercent);
    if (m_runForm == ResultForm::FilenameOnly)
        m_names->append(*batch);
    else
        m_report->append(*batch, m_runForm);
}

// Lists the unreadable and binary files in the log, writes the result count and scope into the
// status panels, and restores the controls hidden or disabled by cmdSearch_Click. Listeners learn
// of the end through searchEnded.
void frmSearchPower::SearchEnded(const SearchSummary& summary) {
    for (const QString& file : summary.unreadable)
        WriteLog(QStringLiteral("Power search could not read ") + file);
    for (const QString& file : summary.binary)
        WriteLog(QStringLiteral("Power search skipped the binary file ") + file);

    // The count is the model's row count, so it includes rows kept from earlier runs when results
    // were not cleared.
    if (m_runForm == ResultForm::FilenameOnly)
        panels[1]->setText(QStringLiteral("Found ") + QString::number(m_names->rowCount()) +
                           QStringLiteral(" files containing '") + m_runText + QLatin1Char('\''));
    else
        panels[1]->setText(QStringLiteral("Found ") + QString::number(m_report->rowCount()) +
                           QStringLiteral(" references containing '") + m_runText + QLatin1Char('\''));
    QString searched;
    if (m_runWhere == 1)
        searched = QStringLiteral("Searched all files in ") + m_runPath;
    else if (m_runWhere == 2)
        searched = QStringLiteral("Searched selected paths");
    else
        searched = QStringLiteral("Searched all ") + QString::number(lstPath->topLevelItemCount()) +
                   QStringLiteral(" directories in list.");
    // For example, 3 skipped files append "  (3 files skipped: unreadable or binary, see the
    // log)".
    if (summary.skipped() > 0)
        searched += QStringLiteral("  (") + QString::number(summary.skipped()) +
                    QStringLiteral(" files skipped: unreadable or binary, see the log)");
    panels[0]->setText(searched);
    if (summary.halted || SearchHalted)  // Stop may come just as the last file is done
        panels[1]->setText(panels[1]->text() + QStringLiteral("<search halted>"));
    // A problem reported by the run is shown beside the search box, like a compile error from
    // cmdSearch_Click.
    if (!summary.problem.isEmpty())
        ShowPatternError(lblPatternError, summary.problem);

    cmdSearch->setEnabled(true);
    ProgressBar1->hide();
    ProgressBar2->hide();
    SetResultsCaption(false);
    unsetCursor();
    cmdSave->show();
    cmbCancel->hide();
    emit searchEnded();
}

// Picks the caption ending by m_runForm, from 0 to 2 in ResultForm order. A partial caption is set
// on Stop, and SearchEnded resets it to the full form.
void frmSearchPower::SetResultsCaption(bool partial) {
    static const char* const endings[] = {"showing Full Path and Filename and the number of matches",
                                          "showing Full Path and Filename only", "showing each matching line found"};
    const QString start = partial ? QStringLiteral("Partial Search Results ") : QStringLiteral("Search Results ");
    Label2->setText(start + QString::fromLatin1(endings[static_cast<int>(m_runForm)]));
}

// Stop only raises the flag and restores the cursor. The run ends on its own time, and SearchEnded
// then restores the buttons.
void frmSearchPower::cmbCancel_Click() {
    SetResultsCaption(true);
    SearchHalted = true;
    unsetCursor();
}

// The C locale keeps the time as "hh:mm" whatever the user's locale.
void frmSearchPower::ShowClock() {
    panels[2]->setText(QLocale::c().toString(QTime::currentTime(), QStringLiteral("hh:mm")));
}

// ---------------------------------------------------------------------------------------
// Saving and opening results.

void frmSearchPower::cmdSave_Click() {
    // The default name is search.txt in the program's data folder. An empty answer cancels the
    // save.
    const QString fileName = m_services.dialogs().inputBox(
        QStringLiteral("Enter the filename to save the search results"), QStringLiteral("Saving Search Results"),
        ProgramPaths::dataFile(QStringLiteral("search.txt")), std::nullopt);
    if (fileName.isEmpty())
        return;
    // The header repeats both status panels between two separator lines, and the time stamp is in
    // C-locale form.
    QStringList lines;
    lines << QStringLiteral("Mirel Power Search Results from ") + panels[1]->text() + QStringLiteral(" created ") +
                 QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("d-MMM-yyyy HH:mm:ss"))
          << Rule << QStringLiteral("Status Caption#1 :  ") + panels[0]->text()
          << QStringLiteral("Status Caption#2 :  ") + panels[1]->text() << Rule;
    // Each row's columns are joined with commas, skipping empty columns. For example, {"a.txt",
    // "3", "", ""} is written as "a.txt,3".
    if (reportShown()) {
        for (std::size_t row = 0; row < m_store.rows().size(); ++row) {
            const QStringList values = m_store.rowValues(row);
            QString line = values.first();
            for (qsizetype column = 1; column < values.size(); ++column)
                if (!values[column].isEmpty())
                    line += QLatin1Char(',') + values[column];
            lines << line;
        }
    } else {
        // Filename Only writes one file path per line, in the store's name order.
        for (quint32 name : m_store.names())
            lines << m_store.file(name);
    }
    QString error;
    if (!WriteListFile(fileName, lines, &error)) {
        // Silence here would let the user think the results were kept.
        const QString message = QStringLiteral("Could not save the search results to ") + fileName +
                                 QStringLiteral(" ") + error;
        WriteLog(message);
        m_services.dialogs().messageBox(message, MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Saving Search Results"));
    }
}

void frmSearchPower::lvResults_DblClick() {
    const QModelIndex current = lvResults->currentIndex();
    if (!current.isValid())
        return;
    // The row's own kind decides, not the form shown: a File Details row kept from an
    // earlier run names its file in the first column even under the Matching Lines headers.
    const SearchResultStore::Row& row = m_store.rows()[std::size_t(current.row())];
    const QString file = m_store.file(row.file).trimmed();
    const qint64 line = row.isLine ? row.number : 0;
    const QString text = txtSearch->text();
    BusyCursor busy;
    // Stops after opening when there is no line to show, or when the file could not be opened.
    if (!m_services.OpenFileByPath(file, line) || line < 1)
        return;
    TextArea& area = m_services.textArea();
    // While the file is still loading, the selection waits for loadFinished. The helper object is
    // the connection's context, and deleting it after the first signal ends the connection.
    if (area.isLoading()) {
        auto* once = new QObject(this);
        connect(&area, &TextArea::loadFinished, once, [this, once, line, text](bool loaded) {
            once->deleteLater();
            if (loaded)
                SelectTextInLine(line, text);
        });
        return;
    }
    SelectTextInLine(line, text);
}

// Collects the line's characters into `shown`, recording for each UTF-16 unit the document
// position where its character starts. Matching in `shown` is then mapped back to positions. For
// example, in UTF-8 "héllo" the positions are 0,1,3,4,5, and "ll" found at index 2 selects from 3
// to 5, a length of 2.
void frmSearchPower::SelectTextInLine(qint64 line, const QString& text) {
    // The matching line at the top, and the first occurrence on that line itself selected:
    // the line the user double-clicked.
    TextArea& area = m_services.textArea();
    // The text area counts lines from 0, while the stored line numbers start at 1.
    area.showLineAtTop(line - 1);
    const qint64 start = area.positionFromLine(line - 1);
    // On the last line the next line's position is clamped to the document length.
    const qint64 end = std::min(area.positionFromLine(line), area.length());
    if (chkRegex->isChecked()) {  // the pattern's first match on the line
        area.find(text, start, end, FindOptionsFor(false, chkCase->isChecked(), true));
        return;
    }
    QString shown;
    std::vector<qint64> positions;
    for (qint64 at = start; at < end && shown.size() < LongestLineToSelectIn;) {
        const QString character = area.characterAt(at);
        // An empty character means no more text could be read, so the scan stops early.
        if (character.isEmpty())
            break;
        // A character of two UTF-16 units gets its position twice, so every index into `shown` has
        // a position.
        for (qsizetype unit = 0; unit < character.size(); ++unit)
            positions.push_back(at);
        shown += character;
        const bool bytes = !area.isRich() && area.encoding() == TextArea::Encoding::Utf8;
        // The step is the UTF-8 byte count for plain UTF-8 text, the UTF-16 length for rich text,
        // and 1 otherwise.
        at += bytes ? character.toUtf8().size() : area.isRich() ? character.size() : 1;
    }
    // A final position at the line's end lets a match that ends at the last character find its end
    // position.
    positions.push_back(end);
    const qsizetype found =
        text.isEmpty() ? -1 : shown.indexOf(text, 0, chkCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (found < 0)
        return;
    const qint64 from = positions[std::size_t(found)];
    area.setSelection(from, positions[std::size_t(found + text.size())] - from);
}

// A Filename Only entry is launched with its associated program, but only after the user agrees.
void frmSearchPower::lstMatches_DblClick() {
    const QModelIndex current = lstMatches->currentIndex();
    if (!current.isValid())
        return;
    const QString file = current.data().toString();
    if (m_services.dialogs().askYesNo(QStringLiteral("Launch the file ") + file, QStringLiteral("Launching File")))
        LaunchFile(file, m_services.launcher(), m_services.dialogs());
}

}  // namespace mirel
