// The contents pane: the outline list, its button, View menu entry and pop-up menu.

#include "contents/ContentsPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <memory>

#include "app/BackgroundJob.h"
#include "app/SessionState.h"
#include "app/modConfig.h"
#include "contents/ContentsModel.h"
#include "contents/modAutoContents.h"
#include "document/TextArea.h"
#include "ui/Commands.h"
#include "ui/ControlPlacement.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// Every setting of the pane lives in this one section: the four Show entries, the shown state and
// the line-change width.
const QString Section = QStringLiteral("AutoContents");
// The settings of the four Show entries, in entry order.
const char* const ShowKeys[] = {"ShowComments", "ShowFunctions", "ShowHeadings", "ShowLineChanges"};

}  // namespace

ContentsPane::ContentsPane(MainWindowServices& services, QWidget* parent, QWidget* toolbar)
    : QObject(&services.mainWindow()), m_services(services) {
    setObjectName(QStringLiteral("ContentsPane"));
    m_model = new ContentsModel(this);
    lvContents = new QTreeView(parent);
    lvContents->setObjectName(QStringLiteral("lvContents"));
    lvContents->setAccessibleName(QStringLiteral("Auto Contents"));
    lvContents->setToolTip(QStringLiteral("Auto Contents - click an item to jump to the position in the file"));
    lvContents->setModel(m_model);
    lvContents->setRootIsDecorated(false);
    lvContents->setUniformRowHeights(true);  // a million rows scroll without measuring each
    lvContents->setAllColumnsShowFocus(true);
    lvContents->setSelectionMode(QAbstractItemView::SingleSelection);
    lvContents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvContents->setContextMenuPolicy(Qt::CustomContextMenu);
    lvContents->header()->setSectionsClickable(true);
    lvContents->header()->setAccessibleName(QStringLiteral("Auto Contents columns"));
    lvContents->header()->setStretchLastSection(true);
    lvContents->setColumnWidth(0, 60);
    lvContents->installEventFilter(this);
    // JumpToContentsLine reads the list's current index, which the click has already set, rather
    // than the index the signal carries.
    connect(lvContents, &QTreeView::clicked, this, &ContentsPane::JumpToContentsLine);
    connect(lvContents->header(), &QHeaderView::sectionClicked, this, &ContentsPane::lvContents_ColumnClick);
    // The requested point is in viewport coordinates, hence the mapping from the viewport to the
    // screen.
    connect(lvContents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopupContents->popup(lvContents->viewport()->mapToGlobal(at)); });

    cmdContents = new QPushButton(QStringLiteral("contents"), toolbar);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdContents->setAccessibleName(QStringLiteral("contents"));
    cmdContents->setGeometry(8 * 28 + 350, 4, 70, 22);  // after the font slider and the auto-save box
    connect(cmdContents, &QPushButton::clicked, this, &ContentsPane::FillAutoContents);

    m_job = new BackgroundJob(this);
    connect(m_job, &BackgroundJob::progress, this, [this](qint64 line) {
        m_services.statusPanels().setPanelText(QStringLiteral("Status"), OutlineProgressText(line));
    });
    // Only finished brings an outline; stopped and failed just lift the busy pointer and leave the
    // list empty, as the build cleared it at its start.
    connect(m_job, &BackgroundJob::finished, this, &ContentsPane::ShowOutline);
    connect(m_job, &BackgroundJob::stopped, this, &ContentsPane::EndBusy);
    connect(m_job, &BackgroundJob::failed, this, &ContentsPane::EndBusy);

    CreateMenus();
    // The held-modifier flag is the main window's: every key that goes down or up in it.
    qApp->installEventFilter(this);
}

// The busy pointer of a build still running goes with the pane.
ContentsPane::~ContentsPane() { EndBusy(); }

void ContentsPane::CreateMenus() {
    mnuViewContents = NewToggle(this, "mnuViewContents", QStringLiteral("Auto &Contents Window"), m_shown,
                                &ContentsPane::mnuViewContents_Click);
    mnuPopupContents = NewPopupMenu(&m_services.mainWindow(), "mnuPopupContents");
    AddPopupCommand(mnuPopupContents, this, "mnuPopUpContHide", QStringLiteral("Hide this box"),
                    &ContentsPane::mnuPopUpContHide_Click);
    AddPopupCommand(mnuPopupContents, this, "mnuPopUpContCopy", QStringLiteral("Copy List of Contents to Clipboard"),
                    &ContentsPane::mnuPopUpContCopy_Click);
    mnuPopupContents->addSeparator();
    AddPopupCommand(mnuPopupContents, this, "mnuPopUpContWidth", QStringLiteral("Edit Width to show Line Changes ..."),
                    &ContentsPane::mnuPopUpContWidth_Click);
    // Part of the menu, never offered: there is no search of the outline.
    AddPopupCommand(mnuPopupContents, this, "mnuPopUpContFind", QStringLiteral("Find in Contents"), [] {})
        ->setEnabled(false);
    mnuPopupContents->addSeparator();
    const QString captions[] = {QStringLiteral("Show Comments"), QStringLiteral("Show Function Names"),
                                QStringLiteral("Show Headings (text after blank line)"),
                                QStringLiteral("Show Line Changes (for logfiles)")};
    for (int index = 0; index < 4; ++index) {
        const QByteArray name = "mnuPopUpContShow_" + QByteArray::number(index);
        QAction* entry = AddPopupCommand(mnuPopupContents, this, name.constData(), captions[index],
                                         [this, index] { mnuPopUpContShow_Click(index); });
        entry->setCheckable(true);
        // These defaults match what RestoreContentsOptions gives for missing settings: comments,
        // functions and headings shown, line changes not.
        entry->setChecked(index != 3);
        mnuPopUpContShow << entry;
    }
}

// ---------------------------------------------------------------------------------------
// Start-up.

void ContentsPane::RestoreContentsOptions() {
    const SessionState& session = m_services.session();
    for (int index = 0; index < 4; ++index) {
        const QString value = ReadSetting(session, Section, QString::fromLatin1(ShowKeys[index]));
        // Only "1" checks entry 3, and only "0" unchecks the other three; any other stored value
        // leaves the first three on and line changes off.
        mnuPopUpContShow[index]->setChecked(index == 3 ? value == QLatin1String("1") : value != QLatin1String("0"));
    }
    // Shown as it was left (hidden the first time, so the file list has the column).
    m_shown = ReadSetting(session, Section, QStringLiteral("ContentsWindowShown")) == QLatin1String("1");
    mnuViewContents->setChecked(m_shown);
}

void ContentsPane::ReadContentsLineChangeWidth() {
    SessionState& session = m_services.session();
    const int width =
        IniInteger(ReadSetting(session, Section, QStringLiteral("ContentsLineChangeWidth"))).value_or(0);
    // A missing, unreadable or zero setting gives DefaultLineChangeWidth.
    session.ContentsLineChangeWidth = width == 0 ? DefaultLineChangeWidth : width;
}

void ContentsPane::PlaceControls(const QRect& twips, bool columnShown) {
    // Shown only when the layout has the column and the pane is switched on.
    PlaceControl(lvContents, twips, columnShown && m_shown);
}

// ---------------------------------------------------------------------------------------
// Building the outline.

OutlineFilter ContentsPane::Filter() const {
    // Read when a build starts and copied into it, so toggling an entry later does not alter that
    // build; the toggle starts a new one instead.
    OutlineFilter filter;
    filter.comments = mnuPopUpContShow[0]->isChecked();
    filter.functions = mnuPopUpContShow[1]->isChecked();
    filter.headings = mnuPopUpContShow[2]->isChecked();
    filter.lineChanges = mnuPopUpContShow[3]->isChecked();
    return filter;
}

void ContentsPane::ClearContents() {
    // Asks any running build to stop before the list empties.
    m_job->stop();
    m_model->clear();
}

void ContentsPane::FileShown() {
    if (m_shown)
        FillAutoContents();
}

void ContentsPane::FillAutoContents() {
    // Emptied first, so the old outline never stands beside a new file while the build runs, or
    // after it fails.
    m_model->clear();
    const QString fileName = m_services.session().glbFilename;
    if (fileName.isEmpty()) {  // nothing is shown: nothing to outline
        m_job->stop();
        return;
    }
    // m_busy allows one override pointer at a time: a build started while another runs pushes no
    // second pointer, so EndBusy's single restore matches it.
    if (!m_busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);  // the window still answers meanwhile
        m_busy = true;
    }
    // Remembered for ShowOutline, which throws away an outline of any other file.
    m_building = fileName;
    const OutlineFilter filter = Filter();
    // Filter, width and name are captured by value, so the worker touches no pane or session
    // state.
    const int width = m_services.session().ContentsLineChangeWidth;
    // The qualified call reaches the free function of the same name, which gets &job for its
    // progress reports and stop checks.
    m_job->start([fileName, filter, width](JobContext& job) {
        // Handed over whole, not copied: an outline may hold a million entries.
        return QVariant::fromValue(std::make_shared<Outline>(mirel::FillAutoContents(fileName, filter, width, &job)));
    });
}

bool ContentsPane::building() const { return m_job->isRunning(); }

void ContentsPane::ShowOutline(const QVariant& result) {
    // The pointer is lifted first, so it goes even when the outline is dropped below.
    EndBusy();
    // An outline only ever lands beside the file it was built from.
    if (m_building != m_services.session().glbFilename)
        return;
    const auto outline = result.value<std::shared_ptr<Outline>>();
    // read stays false when the file could not be read or the build stopped early; the list then
    // stays empty.
    if (!outline || !outline->read)
        return;
    const qint64 entries = static_cast<qint64>(outline->entries.size());
    m_model->setEntries(std::move(outline->entries));
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), OutlineDoneText(entries, outline->lines));
}

void ContentsPane::EndBusy() {
    // Called on finish, stop, failure and from the destructor; the flag lets only the first call
    // after a build start restore the pointer.
    if (!m_busy)
        return;
    m_busy = false;
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------
// The list.

void ContentsPane::JumpToContentsLine() {
    TextArea& text = m_services.textArea();
    // The caret goes to the start of the text whatever follows, even when no entry is current.
    text.setSelection(0, 0);
    const QModelIndex current = lvContents->currentIndex();
    if (!current.isValid())
        return;  // the view stays at the top of the text
    // The number comes back from column 0's text, e.g. "0042" gives 42; text that is no number
    // gives 0, and then no jump follows.
    const qint64 line = m_model->cellText(current.row(), 0).trimmed().toLongLong();
    if (line >= 1)
        text.showLineAtTop(line - 1);
}

void ContentsPane::lvContents_ColumnClick(int column) {
    // ModifierKeyDown is kept by eventFilter: set by a key press with Shift, Ctrl or Alt, cleared
    // by any key release in the main window.
    const bool descending = m_services.session().ModifierKeyDown;
    m_model->sortByText(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ContentsPane::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only releases count, one jump per keystroke; Return and Enter are left out.
    if (watched == lvContents && type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            JumpToContentsLine();  // moving through the list with the keys follows the outline
    }
    // The filter sees the whole application, so only widgets whose top-level window is the main
    // window count; dialogs and other windows leave the flag alone.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &m_services.mainWindow()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        SessionState& session = m_services.session();
        // Any release clears the flag, even with a modifier still held: with Ctrl down, pressing
        // and releasing A leaves it false until the next press with a modifier.
        if (type == QEvent::KeyRelease)
            session.ModifierKeyDown = false;
        else if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            session.ModifierKeyDown = true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Menus.

void ContentsPane::SetShown(bool shown) {
    // Written at once, so the state the pane is left in is what RestoreContentsOptions reads next
    // time.
    m_shown = shown;
    mnuViewContents->setChecked(shown);
    WriteSetting(m_services.session(), Section, QStringLiteral("ContentsWindowShown"), BoolToIni(shown));
}

void ContentsPane::mnuViewContents_Click() {
    if (m_shown) {
        SetShown(false);
        // True here and false from the pop-up menu's Hide entry; the listener uses it to decide
        // whether the lower splitter's place is stored.
        emit paneHidden(true);
        return;
    }
    SetShown(true);
    emit paneShown();
    FillAutoContents();
}

void ContentsPane::mnuPopUpContHide_Click() {
    SetShown(false);
    emit paneHidden(false);
}

void ContentsPane::mnuPopUpContCopy_Click() {
    QGuiApplication::clipboard()->clear();
    // One line per entry, e.g. "0042, Sub Main" ending in CR LF; an empty list gives an empty
    // text.
    QGuiApplication::clipboard()->setText(m_model->ListText());
}

void ContentsPane::mnuPopUpContWidth_Click() {
    SessionState& session = m_services.session();
    UserDialogs& dialogs = m_services.dialogs();
    const QString answer = dialogs.inputBox(
        QStringLiteral("Enter width from start of line (in characters), to tell when a 'line change' has occurred"),
        QStringLiteral("AutoContents Line Change Width"), QString::number(session.ContentsLineChangeWidth), {});
    // The answer must read as a number from 1 to 32000; a refused answer leaves both the width and
    // the setting unchanged.
    const double value = IniNumber(answer.trimmed());
    if (value < 1 || value > 32000) {
        dialogs.messageBox(QStringLiteral("Please enter a number from 1 to 32000"), MsgButtons::Ok, MsgIcon::Critical,
                           QStringLiteral("Incorrect Line Width Value"));
        return;
    }
    // Stored from IniInteger's reading of the answer; when that gives no value, the default width
    // is taken instead.
    session.ContentsLineChangeWidth = IniInteger(answer.trimmed()).value_or(DefaultLineChangeWidth);
    WriteSetting(session, Section, QStringLiteral("ContentsLineChangeWidth"),
                 QString::number(session.ContentsLineChangeWidth));
    // A shown pane rebuilds with the new width at once; a hidden one uses it on its next build.
    if (m_shown)
        FillAutoContents();
}

void ContentsPane::mnuPopUpContShow_Click(int index) {
    // The entry has toggled itself already.
    WriteSetting(m_services.session(), Section, QString::fromLatin1(ShowKeys[index]),
                 BoolToIni(mnuPopUpContShow[index]->isChecked()));
    // A shown pane rebuilds at once with the changed filter; a hidden one only keeps the setting.
    if (m_shown)
        FillAutoContents();
}

}  // namespace mirel
